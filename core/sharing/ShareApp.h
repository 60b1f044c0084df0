#pragma once

#include "sharing/StoreLinks.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>

// velmora.sharing: what the client shares through the device's share sheet.
Q_DECLARE_LOGGING_CATEGORY(lcSharing)

namespace velmora {

// The invitation to use the client, with its two store links, handed to the share sheet of the
// installed ShareService. A screen owns one and binds its share button to ShareAppHandled().
class ShareApp : public QObject {
    Q_OBJECT

public:
    explicit ShareApp(QObject* parent = nullptr);
    ShareApp(StoreLinks links, QObject* parent = nullptr);

    const StoreLinks& links() const { return m_links; }
    QString Text() const;
    static QString Text(const StoreLinks& links);

    // At the end of the current frame, opens the share sheet with Text(); the outcome is logged
    // ("Sharing started " or "Failed to share: " + error).
    Q_INVOKABLE void ShareAppHandled();

private:
    void share();

    StoreLinks m_links;
};

} // namespace velmora
