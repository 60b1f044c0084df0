#pragma once

#include <QLoggingCategory>

// One logging category per area of the client.
Q_DECLARE_LOGGING_CATEGORY(lcPrefs) // velmora.prefs: stored preferences and their cipher
Q_DECLARE_LOGGING_CATEGORY(lcHttp)  // velmora.http: requests and answers
Q_DECLARE_LOGGING_CATEGORY(lcJson)  // velmora.json: payloads that do not fit their records
Q_DECLARE_LOGGING_CATEGORY(lcApp)   // velmora.app: screens and services
