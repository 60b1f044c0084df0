#include "Schema.h"

#include "SeedData.h"

#include <QDateTime>

#include <iterator>

namespace velmora::devserver {

namespace {

// Each step brings the schema from version i to i + 1 and then adds its demo data. Later
// features append steps (their tables and the demo rows for them); a step never changes once
// released, so that existing demo databases keep working.
//
// Conventions: ids are INTEGER PRIMARY KEY; timestamps are UTC text "yyyy-MM-ddTHH:mm:ssZ";
// dates are "yyyy-MM-dd"; lists of texts are JSON arrays; free-form additional data is a JSON
// object; texts default to '' so that records come out without nulls. Picture columns hold a
// name relative to the media folder (or an absolute address); answers turn it into an address.
struct Migration {
    const char* script;
    void (*seed)(Database::Session&, const SeedOptions&);
};

const Migration kMigrations[] = {
    // 1: associations, people, properties and push devices.
    {R"sql(
CREATE TABLE associations (
  id                      INTEGER PRIMARY KEY,
  name                    TEXT NOT NULL,
  description             TEXT NOT NULL DEFAULT '',
  type                    TEXT NOT NULL DEFAULT '',
  image                   TEXT NOT NULL DEFAULT '',
  city                    TEXT NOT NULL DEFAULT '',
  mun                     TEXT NOT NULL DEFAULT '',
  province                TEXT NOT NULL DEFAULT '',
  country                 TEXT NOT NULL DEFAULT '',
  status                  TEXT NOT NULL DEFAULT 'Active',
  enabled_financial       TEXT NOT NULL DEFAULT '',
  enabled_comments        TEXT NOT NULL DEFAULT '',
  enabled_name_neighbor   TEXT NOT NULL DEFAULT '',
  addon_share             TEXT NOT NULL DEFAULT '',
  enabled_image_dashboard TEXT NOT NULL DEFAULT '',
  enabled_preloader       TEXT NOT NULL DEFAULT '',
  enabled_neighbor_chat   TEXT NOT NULL DEFAULT '',
  created_at              TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);

CREATE TABLE users (
  id               INTEGER PRIMARY KEY,
  email            TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash    TEXT NOT NULL,              -- pbkdf2-sha256$iterations$salt$hash
  name             TEXT NOT NULL DEFAULT '',
  last_name        TEXT NOT NULL DEFAULT '',
  birthday         TEXT,
  phone            TEXT NOT NULL DEFAULT '',
  status           TEXT NOT NULL DEFAULT 'Active',
  login_type       TEXT NOT NULL DEFAULT 'System',
  reference_login  TEXT NOT NULL DEFAULT '',
  image_profile    TEXT NOT NULL DEFAULT '',
  gender           TEXT NOT NULL DEFAULT '',
  interests        TEXT NOT NULL DEFAULT '[]' CHECK (json_valid(interests)),
  access_code      TEXT NOT NULL DEFAULT '',
  access_code_date TEXT,
  created_at       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  last_login       TEXT
);

CREATE TABLE properties (
  id               INTEGER PRIMARY KEY,
  association_id   INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  name             TEXT NOT NULL DEFAULT '',   -- the alias its people gave it
  image            TEXT NOT NULL DEFAULT '',
  type             TEXT NOT NULL DEFAULT '',
  street           TEXT NOT NULL DEFAULT '',
  num_ext          INTEGER NOT NULL DEFAULT 0,
  num_int          INTEGER NOT NULL DEFAULT 0,
  zip_code         TEXT NOT NULL DEFAULT '',
  latitude         TEXT NOT NULL DEFAULT '',
  longitude        TEXT NOT NULL DEFAULT '',
  status           TEXT NOT NULL DEFAULT 'Active',
  status_visit     TEXT NOT NULL DEFAULT 'Disponible',
  financial_status TEXT NOT NULL DEFAULT 'Pay',
  registered_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX properties_by_association ON properties(association_id);

-- A person's standing in a property: owner or admitted non-owner, the roles held in the
-- property's association and the areas the owner opened.
CREATE TABLE user_properties (
  id          INTEGER PRIMARY KEY,
  user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  is_owner    INTEGER NOT NULL DEFAULT 0 CHECK (is_owner IN (0, 1)),
  roles       TEXT NOT NULL DEFAULT '[]' CHECK (json_valid(roles)),
  areas       TEXT NOT NULL DEFAULT '[]' CHECK (json_valid(areas)),
  linked_at   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  UNIQUE (user_id, property_id)
);
CREATE INDEX user_properties_by_property ON user_properties(property_id);

-- Push identifiers of devices; a device belongs to one user at a time.
CREATE TABLE devices (
  push_id       TEXT PRIMARY KEY,
  user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX devices_by_user ON devices(user_id);

-- Notifications queued per device identifier for the desktop push delivery. Ids only grow
-- (AUTOINCREMENT), since a device asks for those after the last one it saw.
CREATE TABLE push_notifications (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id  TEXT NOT NULL,
  user_id    INTEGER REFERENCES users(id) ON DELETE SET NULL,
  title      TEXT NOT NULL DEFAULT '',
  body       TEXT NOT NULL DEFAULT '',
  data       TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(data) AND json_type(data) = 'object'),
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX push_notifications_by_device ON push_notifications(device_id, id);

PRAGMA user_version = 1;
)sql",
     &seedDemoData},

    // 2: the dashboard's counters, pictures of the demo data, the property of a profile code.
    {R"sql(
-- Per property, how many items each counted area holds. The areas' own tables will compute these;
-- until they exist the numbers are kept here.
CREATE TABLE dashboard_totals (
  property_id INTEGER PRIMARY KEY REFERENCES properties(id) ON DELETE CASCADE,
  payments    INTEGER NOT NULL DEFAULT 0 CHECK (payments >= 0),
  finances    INTEGER NOT NULL DEFAULT 0 CHECK (finances >= 0),
  notices     INTEGER NOT NULL DEFAULT 0 CHECK (notices >= 0),
  community   INTEGER NOT NULL DEFAULT 0 CHECK (community >= 0),
  documents   INTEGER NOT NULL DEFAULT 0 CHECK (documents >= 0),
  tickets     INTEGER NOT NULL DEFAULT 0 CHECK (tickets >= 0),
  vigilant    INTEGER NOT NULL DEFAULT 0 CHECK (vigilant >= 0),
  access      INTEGER NOT NULL DEFAULT 0 CHECK (access >= 0),
  voting      INTEGER NOT NULL DEFAULT 0 CHECK (voting >= 0),
  sos         INTEGER NOT NULL DEFAULT 0 CHECK (sos >= 0),
  comments    INTEGER NOT NULL DEFAULT 0 CHECK (comments >= 0),
  updated_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);

-- Per user and property, how many items of each area the user has seen. No row: none seen.
CREATE TABLE dashboard_seen (
  user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  payments    INTEGER NOT NULL DEFAULT 0 CHECK (payments >= 0),
  finances    INTEGER NOT NULL DEFAULT 0 CHECK (finances >= 0),
  notices     INTEGER NOT NULL DEFAULT 0 CHECK (notices >= 0),
  community   INTEGER NOT NULL DEFAULT 0 CHECK (community >= 0),
  documents   INTEGER NOT NULL DEFAULT 0 CHECK (documents >= 0),
  tickets     INTEGER NOT NULL DEFAULT 0 CHECK (tickets >= 0),
  vigilant    INTEGER NOT NULL DEFAULT 0 CHECK (vigilant >= 0),
  access      INTEGER NOT NULL DEFAULT 0 CHECK (access >= 0),
  voting      INTEGER NOT NULL DEFAULT 0 CHECK (voting >= 0),
  sos         INTEGER NOT NULL DEFAULT 0 CHECK (sos >= 0),
  comments    INTEGER NOT NULL DEFAULT 0 CHECK (comments >= 0),
  updated_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  PRIMARY KEY (user_id, property_id)
);
CREATE INDEX dashboard_seen_by_property ON dashboard_seen(property_id);

-- The property a profile access code was issued for (the guard station shows it with the
-- resident); NULL when issued without one. Codes are looked up by their text.
ALTER TABLE users ADD COLUMN access_code_property_id INTEGER REFERENCES properties(id) ON DELETE SET NULL;
CREATE INDEX users_by_access_code ON users(access_code) WHERE access_code <> '';

PRAGMA user_version = 2;
)sql",
     &seedDashboardDemoData},
};

constexpr int kLatest = int(std::size(kMigrations));

int currentVersion(Database::Session& s)
{
    Statement st = s.prepare("PRAGMA user_version");
    return st.step() ? int(st.integer(0)) : 0;
}

} // namespace

int schemaVersion() { return kLatest; }

QString utcNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// The last notification id handed out: devices remember it, so a reset must not start over.
qint64 lastNotificationId(Database::Session& s)
{
    try {
        Statement st = s.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'push_notifications'");
        return st.step() ? st.integer(0) : 0;
    } catch (const DbError&) {
        return 0; // no table yet
    }
}

void prepareDatabase(Database& database, bool reset, const SeedOptions& seed)
{
    auto s = database.session();
    qint64 keepNotificationIds = 0;
    if (reset) {
        keepNotificationIds = lastNotificationId(s);
        s.wipe();
    }
    Transaction tx(s);
    const int version = currentVersion(s);
    if (version > kLatest) {
        throw DbError("the database has schema version " + std::to_string(version) + ", newer than this server's "
                      + std::to_string(kLatest) + "; start with --reset to recreate it");
    }
    for (int step = version; step < kLatest; ++step) {
        s.exec(kMigrations[step].script);
        if (kMigrations[step].seed)
            kMigrations[step].seed(s, seed);
    }
    if (keepNotificationIds > lastNotificationId(s)) {
        s.prepare("INSERT INTO sqlite_sequence (name, seq) VALUES ('push_notifications', ?1)")
            .bind(1, keepNotificationIds)
            .run();
    }
    tx.commit();
}

} // namespace velmora::devserver
