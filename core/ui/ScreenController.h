#pragma once

#include "net/Feedback.h"
#include "ui/AlertMessage.h"
#include "ui/ListModel.h"
#include "ui/Section.h"
#include "ui/ViewState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// The base of every screen's controller: its named widgets, its alert and loader, and its
// sections. The view binds to these; the tests read them.
class ScreenController : public QObject, public Feedback {
    Q_OBJECT
    Q_PROPERTY(QObject* ui READ uiObject CONSTANT)
    Q_PROPERTY(QObject* alert READ alertObject CONSTANT)
    Q_PROPERTY(QObject* loader READ loaderObject CONSTANT)
    Q_PROPERTY(QString currentSection READ currentSection NOTIFY currentSectionChanged)

public:
    explicit ScreenController(QObject* parent = nullptr);

    Widget& ui(const QString& name) { return m_ui(name); }
    ViewState& widgets() { return m_ui; }
    // The named widgets inside one panel, where two panels use the same names ("lblName").
    ViewState& panel(const QString& name);
    // For the view: controller.part("pnlInfoUser").get("lblPhone").text
    Q_INVOKABLE QObject* part(const QString& name) { return &panel(name); }
    AlertMessage& alert() { return m_alert; }
    LoaderPanel& loader() { return m_loader; }

    QString currentSection() const { return m_currentSection; }

    // Enters one section of the table: shows its panels and hides those of every other
    // section, puts up its title, then runs the table's entering actions.
    Q_INVOKABLE void SetPanel(const QString& name);
    // One step up, as the current section's `back` says. A screen overrides it only for what
    // lies over its sections (an open cropper, a countdown) and then calls this one.
    Q_INVOKABLE virtual void Return();
    // Called once the screen is open; starts its first requests.
    virtual void Start() { }

    // Opens another screen, remembering this one as the previous screen. A screen this build
    // does not have yet is not opened: the user is told it comes soon.
    Q_INVOKABLE void LoadScene(const QString& name);
    // Whether this build has the named screen: the views draw the controls that open a screen
    // not built yet faded, and those say so when tapped.
    Q_INVOKABLE bool IsBuilt(const QString& screen) const;
    // The one notice of a control whose screen or panel is not built yet.
    Q_INVOKABLE void ShowComingSoon();
    static const QString ComingSoonText;

    // The section of the table by that name; null when the table has none.
    const Section* section(const QString& name) const;
    // The names the view asked for that the C++ side never used, on the screen, in its panels
    // ("pnlInfoUser/lblPhone") and in its lists' rows ("row/Title"), while ViewState is strict.
    QStringList undeclaredWidgets() const;

    void HideLoader() override { m_loader.Hide(); }
    void ShowAlert(const QString& title, const QString& content, int type) override;
    void ShowLoader(const QString& text) { m_loader.Show(text); }

signals:
    void currentSectionChanged();

protected:
    // The screen's sections, declared once. `onEverySection` runs on entering any of them,
    // before the section's own `onEnter`. Outside the table's sections (before the first is
    // entered) back does nothing.
    void declareSections(QList<Section> sections, std::function<void()> onEverySection = {});

private:
    QObject* uiObject() { return &m_ui; }
    QObject* alertObject() { return &m_alert; }
    QObject* loaderObject() { return &m_loader; }

    ViewState m_ui;
    AlertMessage m_alert;
    LoaderPanel m_loader;
    QString m_currentSection;
    QList<Section> m_sections;
    std::function<void()> m_onEverySection;
    QHash<QString, ViewState*> m_panels;
};

} // namespace velmora
