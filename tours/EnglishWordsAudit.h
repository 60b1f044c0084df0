#pragma once

#include <QStringList>

class QQuickWindow;

namespace velmora {

// The client speaks Spanish only. These English words never belong on one of its screens: the
// words of a dialog's buttons, of a wait, of the server's status values, of calendars. Words
// Spanish shares ("No", "Error", "Total", "Normal") are not among them.
const QStringList& englishWordsNeverShown();

// The words of that list that `text` holds as whole words, in any case, in the order found.
// A text quoted word for word by the service's own messages is let through as a whole.
QStringList englishWordsIn(const QString& text);

// Every visible text the window draws and every name it gives a reader, with the English words
// each holds: one readable line per text that holds any.
QStringList auditEnglishWords(QQuickWindow* window);

} // namespace velmora
