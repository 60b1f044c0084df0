#pragma once

#include "home/records/TagRecords.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>

namespace velmora {

struct RequestResult;

// The access tags of the selected property's vehicles: each with its vehicle and state, the
// resident's switch and the switch of its notifications. Both switches toggle on the server,
// so the screen sends only which tag: a tag that is off is switched on again as one that is on
// is switched off. A property that is not up to date with its payments shows every tag off, and
// those cannot be switched from the list.
class TagsController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* tags READ tagsObject CONSTANT)

public:
    explicit TagsController(QObject* parent = nullptr);

    // Design settings: a switch that is on, one on but switched off by the association for the
    // property, and one that is off.
    QColor colorActive = Tone::success;
    QColor colorDisabled = Tone::warning;
    QColor colorStandby = Tone::muted;

    void Start() override;

    Q_INVOKABLE void GetTags();
    Q_INVOKABLE void Reload();
    // Draws the list; an empty one leaves the items already shown.
    void SetListTags(const QList<TagPropertyMobile>& list);
    void EnableTagHandle(const TagPropertyMobile& tag);
    void EnableNotificationsHandle(const TagPropertyMobile& tag);
    // A row's buttons "btnActive" and "btnNotifications"; a disabled button does nothing.
    Q_INVOKABLE void EnableTagAt(int row);
    Q_INVOKABLE void EnableNotificationsAt(int row);

    ListModel& tags() { return m_tags; }

private:
    void FillTag(ViewState& item, const TagPropertyMobile& tag, bool switchable) const;
    void SendSwitch(const QString& endpoint, const TagPropertyMobile& tag, const QString& confirmation);
    void ShowTags(const RequestResult& result, const QString& confirmation);
    QObject* tagsObject() { return &m_tags; }

    ListModel m_tags;
};

} // namespace velmora
