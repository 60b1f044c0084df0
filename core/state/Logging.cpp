#include "state/Logging.h"

Q_LOGGING_CATEGORY(lcPrefs, "velmora.prefs")
Q_LOGGING_CATEGORY(lcHttp, "velmora.http")
Q_LOGGING_CATEGORY(lcJson, "velmora.json")
Q_LOGGING_CATEGORY(lcApp, "velmora.app")
