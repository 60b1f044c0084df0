#pragma once

#include "Workload.h"

#include <QString>

#include <vector>

namespace velmora::load {

// What a database holds of the acknowledged codes, read straight from its file (read-only, so a
// running server may keep it open).
struct DurabilityCheck {
    long checked = 0;
    std::vector<AckedCode> missing; // acknowledged, but not there (or with another code)
    QString integrity; // PRAGMA integrity_check: "ok" when the file is whole
    QString error; // the file could not be read at all
    bool passed() const { return error.isEmpty() && missing.empty() && integrity == QLatin1String("ok"); }
};

DurabilityCheck checkDurability(const QString& dbPath, const std::vector<AckedCode>& acked);

// The "<id> <code>" lines an acknowledgement file holds; a torn last line is left out.
std::vector<AckedCode> readAckedFile(const QString& path);

} // namespace velmora::load
