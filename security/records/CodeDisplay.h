#pragma once

// How codes and alerts read on screen: the items of the three code lists, the validation
// trail, the status labels, the address texts and the date format.

#include "records/AccessRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace velmora {

class ViewState;

// The three lists built from codes; their items differ in a few widgets.
enum class CodeList {
    ResidentCodes, // the resident's own codes
    GuardHistory, // the guard station's history of codes
    DeliveryNotices, // the delivery notices at the guard station
};

// One named child widget of a list item and the text it shows.
struct ItemText {
    QString widget;
    QString text;
    friend bool operator==(const ItemText&, const ItemText&) = default;
};

// "3 ene 2027, 10:02", as decoded, with no zone conversion. The empty date-time is the zero
// date-time and reads "1 ene 1, 00:00".
QString codeDateText(const QDateTime& value);

// "{Street} #{NumExt}" of a property and "{Name} {LastName}" of a person.
QString propertyAddressText(const NeighborProperty& property);
QString personNameText(const ProfileUserNeighbor& person);
// "{Name} {LastName} en {Street} #{NumExt}": who a code is for and where.
QString codeResidentText(const VisitCodeVigilant& code);

// The code's validation trail: "{Description} el {ViglantDate} | " for each validation in
// order (the last separator kept), or "No hay historial de validaciones" without any.
QString codeTrackingText(const VisitCodeVigilant& code);

// The "Status" label of an item of that list for a gate status.
QString codeStatusText(CodeList list, const QString& statusVigilant);

// The guard can record the visitor's exit: the code is "Validated" or "CheckinOut".
bool codeExitCanBeRecorded(const VisitCodeVigilant& code);

// The labels of a code's item in that list, in item order; widgets the list leaves unfilled
// are not among them.
QList<ItemText> codeListItemTexts(CodeList list, const VisitCodeVigilant& code);

// Writes those texts into the item's named widgets and touches no other widget.
void fillCodeListItem(ViewState& item, CodeList list, const VisitCodeVigilant& code);

// The same as a fill function for ListModel::append.
std::function<void(ViewState&, const VisitCodeVigilant&)> codeListItemFiller(CodeList list);

// "Activa" for "Active", "Atendida" for "Done"; empty for any other status.
QString alertStatusText(const QString& status);

} // namespace velmora
