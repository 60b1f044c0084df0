#pragma once

#include "json/Json.h"
#include "json/JsonList.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// One document of the association: a file the device opens from its address.
struct DocumentFile {
    int Id = 0;
    QString Name;
    QString Link;
    QString Status;
    QString Type;

    VELMORA_RECORD(DocumentFile, Id, Name, Link, Status, Type)
};

// A folder of the association's documents, in server order.
struct FolderDocument {
    int Id = 0;
    QString Name;
    QDateTime Datetime;
    JsonList<DocumentFile> Documents;

    VELMORA_RECORD(FolderDocument, Id, Name, Datetime, Documents)
};

} // namespace velmora
