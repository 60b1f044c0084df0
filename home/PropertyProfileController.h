#pragma once

#include "home/records/SubtokenRecords.h"
#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/PhotoPart.h"
#include "location/MapController.h"
#include "location/MapSection.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <optional>

namespace velmora {

struct RequestResult;
class Form;

// The owner's page of the selected property: its alias, address, picture (through the cropper)
// and position (the location panel); and its subtokens, the codes that admit a relative or a
// tenant to chosen areas, listed, created, edited, shared and deleted.
// Sections: "Main" (the property's form), "Map" (the location panel over it), "Subtokens" (the
// list), "FormSubtoken", "DeleteSubtoken" (the confirmation over the list).
class PropertyProfileController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* cutter READ cutterObject CONSTANT)
    Q_PROPERTY(QObject* map READ mapObject CONSTANT)
    Q_PROPERTY(QObject* subtokens READ subtokensObject CONSTANT)
    Q_PROPERTY(QObject* propertyPhoto READ propertyPhotoObject CONSTANT)

public:
    explicit PropertyProfileController(QObject* parent = nullptr);

    // The kinds of person a subtoken is meant for; the first is preset for a new one.
    static QStringList SubtokenTypes();
    // The areas the four switches open, in the order the server receives them.
    static QStringList AreasOf(bool payments, bool booking, bool finances, bool voting);
    // The text handed to the share sheet for a subtoken's code.
    static QString ShareText(const QString& userName, const QString& code);

    void Start() override;
    Q_INVOKABLE void Return() override;

    // The property's form.
    void FillPropertyForm(const NeighborProperty& property);
    Q_INVOKABLE void UpdatePropertyHanled();
    Q_INVOKABLE void ViewMap();
    void SetImageProperty(const QImage& picture);

    // The subtokens.
    Q_INVOKABLE void ViewSubtokens();
    Q_INVOKABLE void ViewNewSubtoken();
    void EditSubtoken(const SubtokenProperty& subtoken);
    Q_INVOKABLE void SaveSubTokenHandled();
    void DeleteSubtokenHandled(const SubtokenProperty& subtoken);
    Q_INVOKABLE void ConfirmDeleteSubtokenHandled();
    void ShareSubtoken(const SubtokenProperty& subtoken);
    // The buttons of a list row: "btnShare", "btnDelete", "btnEdit".
    Q_INVOKABLE void SubtokenButton(int row, const QString& button);
    // Replaces the list with these subtokens and draws it again.
    void ShowSubtokens(const QList<SubtokenProperty>& subtokens);

    ImageCutter& imageCutter() { return m_cutter; }
    PhotoPart& propertyPhoto() { return m_propertyPhoto; }
    MapController& map() { return m_map; }
    ListModel& subtokenList() { return m_subtokens; }

    bool imageSelected = false;
    QString latititude;
    QString longuitude;
    QList<SubtokenProperty> ListSubtokens;
    std::optional<SubtokenProperty> currentSubtoken;

private:
    // The subtoken form's line naming the property it is for.
    void ShowPropertyDescription();
    void PlaceMap(const NeighborProperty& property);
    Form PropertyForm();
    void UpdatePropertyAnswer(const RequestResult& result);
    Form SubtokenForm() const;
    // Posts one subtoken request; on success with a list, shows it, returns to the list and,
    // when `done` is not empty, says so.
    void SendSubtokens(const QString& endpoint, const Form& form, const QString& done);
    void FillSubtokenRow(ViewState& item, const SubtokenProperty& subtoken) const;
    void ChooseType(const QString& type);
    QObject* propertyPhotoObject() { return &m_propertyPhoto; }
    QObject* cutterObject() { return &m_cutter; }
    QObject* mapObject() { return &m_map; }
    QObject* subtokensObject() { return &m_subtokens; }

    ImageCutter m_cutter;
    CutterPanel m_cutterPanel;
    PhotoPart m_propertyPhoto;
    MapController m_map;
    MapSection m_mapSection;
    ListModel m_subtokens;
};

} // namespace velmora
