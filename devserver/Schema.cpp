#include "Schema.h"

#include "CommentBox.h"
#include "CommunityData.h"
#include "Finances.h"
#include "IdentityProvider.h"
#include "SeedData.h"
#include "ServerTime.h"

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
    // SQL text with any number of statements, run as a whole. It has to end by setting
    // user_version to the entry's index plus one, because nothing in the C++ code writes that
    // number: the entry at index 5 sets 6. If the statement were left out, the next start would
    // read the old number and run the same step again. Steps that only add rows or work through
    // their seed function, such as 4, 5, 17, 18 and 20, still need a script holding this one
    // statement. The raw string ends only at its own sql delimiter, so quotes and parentheses
    // inside need no escaping.
    const char* script;
    // Runs right after the script, in the same transaction, and may be null when a step needs no
    // code: steps 3, 15 and 21 have none. Step 15 still adds demo rows, but with an INSERT in its
    // script. Its LIMIT 2 counts over the whole result, sorted by property and then newest month
    // first: if the first property owes monthly dues for March, April and May of one year, the May
    // and April charges are taken and no other property gets a row. INSERT OR IGNORE together with
    // the UNIQUE constraint keeps a second run from doubling them.
    void (*seed)(Database::Session&, const SeedOptions&);
};

// The position of an entry is its meaning: index i upgrades version i, so entries are only ever
// added at the end. One inserted in the middle would shift those after it, and a database already
// past that point would skip it. Rerunning differs by step. Steps 1 to 3 use plain CREATE TABLE,
// and step 2 also adds a column, so they fail where their tables still exist. The tables from step
// 6 on are made only when missing, except in step 8, which drops its two tables and makes them
// anew, losing their rows. Step 11 refers to access_codes of step 3, and step 19 to
// household_vehicles of step 11.
const Migration kMigrations[] = {
    // 1: associations, people, properties and push devices.
    { R"sql(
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
        &seedDemoData },

    // 2: the dashboard's counters, pictures of the demo data, the property of a profile code.
    { R"sql(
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
        &seedDashboardDemoData },

    // 3: visitor access codes with their guests and validation trail; delivery notices.
    { R"sql(
-- A visitor access code. created_by is who made it: the resident (user_id) for the codes of the
-- resident's list, a guard for a visit registered at the gate without code. validity is the
-- wall-clock time the client sent ("yyyy-MM-ddTHH:mm:ss", no zone); a "Permanente" code keeps
-- it but has no end. A deleted code leaves the resident's list and can no longer be used; the
-- guard station's history keeps it.
CREATE TABLE access_codes (
  id                INTEGER PRIMARY KEY,
  code              TEXT NOT NULL,
  user_id           INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id       INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  created_by        INTEGER REFERENCES users(id) ON DELETE SET NULL,
  type              TEXT NOT NULL CHECK (type IN ('Personal', 'Servicio', 'Entrega', 'Fiesta', 'Obra', 'Permanente')),
  description       TEXT NOT NULL DEFAULT '',
  validity          TEXT,
  num_codes         INTEGER NOT NULL DEFAULT 1 CHECK (num_codes >= 1),
  time_limit        INTEGER NOT NULL DEFAULT 0,
  subtype           TEXT NOT NULL DEFAULT '',
  authorized_person TEXT NOT NULL DEFAULT '',
  image_access      TEXT NOT NULL DEFAULT '',
  image_access2     TEXT NOT NULL DEFAULT '',
  image_access3     TEXT NOT NULL DEFAULT '',
  status_code       TEXT NOT NULL DEFAULT '' CHECK (status_code IN ('', 'Active', 'Disabled')),
  -- Where the visit stands at the gate: '' (not used), Validated, CheckinOut, GetOut; with the
  -- guard and the pictures of the latest validation, and the exit.
  status_vigilant   TEXT NOT NULL DEFAULT '' CHECK (status_vigilant IN ('', 'Validated', 'CheckinOut', 'GetOut')),
  vigilant_id       INTEGER REFERENCES users(id) ON DELETE SET NULL,
  vigilant_date     TEXT,
  image_id          TEXT NOT NULL DEFAULT '',
  image_plates      TEXT NOT NULL DEFAULT '',
  plates_car        TEXT NOT NULL DEFAULT '',
  get_out_date      TEXT,
  checkin           INTEGER NOT NULL DEFAULT 0,
  registered_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  deleted_at        TEXT
);
CREATE INDEX access_codes_by_code ON access_codes(code);
CREATE INDEX access_codes_by_property ON access_codes(property_id, registered_at);
CREATE INDEX access_codes_by_user ON access_codes(user_id, property_id, registered_at);

-- The named guests of a "Fiesta" or "Obra" code, by position from 1; each admitted once.
CREATE TABLE access_code_guests (
  id             INTEGER PRIMARY KEY,
  access_code_id INTEGER NOT NULL REFERENCES access_codes(id) ON DELETE CASCADE,
  position       INTEGER NOT NULL CHECK (position >= 1),
  name           TEXT NOT NULL,
  status         TEXT NOT NULL DEFAULT 'Standby' CHECK (status IN ('Standby', 'Validated')),
  date_access    TEXT,
  UNIQUE (access_code_id, position)
);

-- Every validation of a code at the gate, oldest first by (vigilant_date, id): the code's trail.
CREATE TABLE access_code_validations (
  id             INTEGER PRIMARY KEY,
  access_code_id INTEGER NOT NULL REFERENCES access_codes(id) ON DELETE CASCADE,
  vigilant_id    INTEGER REFERENCES users(id) ON DELETE SET NULL,
  guest_id       INTEGER REFERENCES access_code_guests(id) ON DELETE SET NULL,
  status_vigilant TEXT NOT NULL DEFAULT '',
  description    TEXT NOT NULL DEFAULT '',
  image_id       TEXT NOT NULL DEFAULT '',
  image_plates   TEXT NOT NULL DEFAULT '',
  plates_car     TEXT NOT NULL DEFAULT '',
  vigilant_date  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX access_code_validations_by_code ON access_code_validations(access_code_id, vigilant_date, id);

-- A resident's notice of an expected delivery, for the guard station of the property's
-- association. It has a code of its own (from the same pool as the access codes) and is valid
-- to the end of the day it was sent (server wall clock, like access_codes.validity). The guard
-- records the delivery on it (status, guard, pictures, plates).
CREATE TABLE delivery_notices (
  id              INTEGER PRIMARY KEY,
  code            TEXT NOT NULL,
  user_id         INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id     INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  type            TEXT NOT NULL DEFAULT 'Entrega',
  description     TEXT NOT NULL DEFAULT '',
  validity        TEXT NOT NULL,
  status_vigilant TEXT NOT NULL DEFAULT '' CHECK (status_vigilant IN ('', 'Validated', 'CheckinOut', 'GetOut')),
  vigilant_id     INTEGER REFERENCES users(id) ON DELETE SET NULL,
  vigilant_date   TEXT,
  image_id        TEXT NOT NULL DEFAULT '',
  image_plates    TEXT NOT NULL DEFAULT '',
  plates_car      TEXT NOT NULL DEFAULT '',
  get_out_date    TEXT,
  registered_at   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX delivery_notices_by_property ON delivery_notices(property_id, registered_at);
CREATE INDEX delivery_notices_by_code ON delivery_notices(code);

PRAGMA user_version = 3;
)sql",
        nullptr },

    // 4: demo visitor codes of the resident.
    { R"sql(
PRAGMA user_version = 4;
)sql",
        &seedAccessDemoData },

    // 5: demo data of the guard station: delivery notices, codes inside and gone, a home closed to visits.
    { R"sql(
PRAGMA user_version = 5;
)sql",
        &seedGuardDemoData },

    // 6: money: the association's payment concepts and their discounts, charges per property and
    // month, payments with the part of each charge they cover, reminders, web payment sessions.
    { R"sql(
-- What the association charges for: monthly dues, metered services ("Servicio"), one-off
-- charges ("Unico"). A charge's IdPaymentAssociation is its concept.
CREATE TABLE IF NOT EXISTS payment_concepts (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  name           TEXT NOT NULL,
  description    TEXT NOT NULL DEFAULT '',
  type           TEXT NOT NULL DEFAULT 'Mensual',
  amount_cents   INTEGER NOT NULL DEFAULT 0,
  day_month      INTEGER NOT NULL DEFAULT 10,
  service_unit   TEXT NOT NULL DEFAULT '',
  service_fee    TEXT NOT NULL DEFAULT '',
  status         TEXT NOT NULL DEFAULT 'Active',
  created_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS payment_concepts_by_association ON payment_concepts(association_id);

-- Discounts for paying num_period charges of a concept together: "Monto" in pesos,
-- "Porcentaje" in percent; handed out by position.
CREATE TABLE IF NOT EXISTS payment_discounts (
  id         INTEGER PRIMARY KEY,
  concept_id INTEGER NOT NULL REFERENCES payment_concepts(id) ON DELETE CASCADE,
  num_period INTEGER NOT NULL CHECK (num_period >= 0),
  discount   REAL NOT NULL,
  type       TEXT NOT NULL,
  position   INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS payment_discounts_by_concept ON payment_discounts(concept_id, position);

-- One charge of a concept per property and month; pending_cents is what is still owed, receipt
-- the latest receipt uploaded for it, the service columns the meter readings.
CREATE TABLE IF NOT EXISTS charges (
  id                        INTEGER PRIMARY KEY,
  property_id               INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  concept_id                INTEGER NOT NULL REFERENCES payment_concepts(id) ON DELETE CASCADE,
  year                      INTEGER NOT NULL,
  month                     INTEGER NOT NULL CHECK (month BETWEEN 1 AND 12),
  day_month                 INTEGER NOT NULL,
  amount_cents              INTEGER NOT NULL,
  pending_cents             INTEGER NOT NULL CHECK (pending_cents >= 0),
  subtotal_cents            INTEGER NOT NULL DEFAULT 0,
  surcharge_cents           INTEGER NOT NULL DEFAULT 0,
  status                    TEXT NOT NULL DEFAULT 'ChargePending'
                            CHECK (status IN ('NoPay', 'ChargePending', 'Standby', 'Pay', 'Partial', 'PayInitial', 'Reject')),
  description               TEXT NOT NULL DEFAULT '',
  receipt                   TEXT NOT NULL DEFAULT '',
  service_quantity          INTEGER NOT NULL DEFAULT 0,
  service_quantity_previous INTEGER NOT NULL DEFAULT 0,
  service_image             TEXT NOT NULL DEFAULT '',
  paid_at                   TEXT,
  registered_at             TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  UNIQUE (property_id, concept_id, year, month)
);
CREATE INDEX IF NOT EXISTS charges_by_property ON charges(property_id, year, month);

-- A payment of a property: a receipt waiting for validation, a payment on the web page, a
-- resident's notice, or staff's registration; payment_charges says how much of each charge it
-- covers. amount_cents is what was paid, after the discount.
CREATE TABLE IF NOT EXISTS payments (
  id             INTEGER PRIMARY KEY,
  user_id        INTEGER REFERENCES users(id) ON DELETE SET NULL,
  property_id    INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  channel        TEXT NOT NULL CHECK (channel IN ('Receipt', 'Online', 'Notice', 'Validation')),
  method         TEXT NOT NULL DEFAULT '',
  status         TEXT NOT NULL CHECK (status IN ('Standby', 'Pay', 'Reject')),
  amount_cents   INTEGER NOT NULL DEFAULT 0,
  discount_cents INTEGER NOT NULL DEFAULT 0,
  receipt        TEXT NOT NULL DEFAULT '',
  note           TEXT NOT NULL DEFAULT '',
  validated_by   INTEGER REFERENCES users(id) ON DELETE SET NULL,
  validated_at   TEXT,
  paid_at        TEXT NOT NULL,
  registered_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS payments_by_property ON payments(property_id, registered_at);

CREATE TABLE IF NOT EXISTS payment_charges (
  payment_id   INTEGER NOT NULL REFERENCES payments(id) ON DELETE CASCADE,
  charge_id    INTEGER NOT NULL REFERENCES charges(id) ON DELETE CASCADE,
  amount_cents INTEGER NOT NULL,
  PRIMARY KEY (payment_id, charge_id)
);
CREATE INDEX IF NOT EXISTS payment_charges_by_charge ON payment_charges(charge_id);

-- A resident's reminder of a recurring payment, per user and property.
CREATE TABLE IF NOT EXISTS payment_reminders (
  id            INTEGER PRIMARY KEY,
  user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id   INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  concept       TEXT NOT NULL,
  type          TEXT NOT NULL CHECK (type IN ('Nunca', 'Semanal', 'Quincenal', 'Mensual', 'Semestral')),
  status        TEXT NOT NULL DEFAULT 'Active',
  payment_date  TEXT NOT NULL,
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS payment_reminders_by_owner ON payment_reminders(user_id, property_id);

-- Sessions of the web payment page: only a digest of the cookie is kept.
CREATE TABLE IF NOT EXISTS web_sessions (
  token_hash TEXT PRIMARY KEY,
  user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  csrf       TEXT NOT NULL,
  expires_at TEXT NOT NULL
);

PRAGMA user_version = 6;
)sql",
        &seedPaymentDemoData },
    // 7: the association's notices with reactions and comments, and its community board. A database
    // taken back to an older version keeps these tables, so they are only made when missing.
    { R"sql(
CREATE TABLE IF NOT EXISTS news (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  author_id      INTEGER REFERENCES users(id) ON DELETE SET NULL,
  title          TEXT NOT NULL,
  content        TEXT NOT NULL,
  status         TEXT NOT NULL DEFAULT 'Active',
  new_date       TEXT NOT NULL,
  image          TEXT NOT NULL DEFAULT '',
  registered_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS news_by_association ON news(association_id, new_date);

-- Reactions are the property's, not the person's.
CREATE TABLE IF NOT EXISTS news_reactions (
  news_id     INTEGER NOT NULL REFERENCES news(id) ON DELETE CASCADE,
  property_id INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  reaction    TEXT NOT NULL CHECK (reaction IN ('Like', 'Dislike')),
  PRIMARY KEY (news_id, property_id, reaction)
);

CREATE TABLE IF NOT EXISTS news_comments (
  id            INTEGER PRIMARY KEY,
  news_id       INTEGER NOT NULL REFERENCES news(id) ON DELETE CASCADE,
  user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id   INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  content       TEXT NOT NULL,
  status        TEXT NOT NULL DEFAULT 'Active',
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS news_comments_by_news ON news_comments(news_id, registered_at);

CREATE TABLE IF NOT EXISTS news_comment_reactions (
  comment_id  INTEGER NOT NULL REFERENCES news_comments(id) ON DELETE CASCADE,
  property_id INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  reaction    TEXT NOT NULL CHECK (reaction IN ('Like', 'Dislike')),
  PRIMARY KEY (comment_id, property_id, reaction)
);

CREATE TABLE IF NOT EXISTS community_adverts (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id    INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  title          TEXT NOT NULL,
  description    TEXT NOT NULL,
  price          TEXT NOT NULL DEFAULT '',
  phone          TEXT NOT NULL DEFAULT '',
  email          TEXT NOT NULL DEFAULT '',
  type           TEXT NOT NULL CHECK (type IN ('Garage', 'Rent', 'Service')),
  status         TEXT NOT NULL DEFAULT 'Active' CHECK (status IN ('Active', 'Sold')),
  registered_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS community_adverts_by_association ON community_adverts(association_id, registered_at);

CREATE TABLE IF NOT EXISTS community_advert_images (
  id        INTEGER PRIMARY KEY,
  advert_id INTEGER NOT NULL REFERENCES community_adverts(id) ON DELETE CASCADE,
  image     TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS community_advert_images_by_advert ON community_advert_images(advert_id);

PRAGMA user_version = 7;
)sql",
        &seedCommunityDemoData },
    // 8: the comment box: entries with their conversations; its counter comes from them now.
    { R"sql(
-- Before this step the tables cannot hold anything of value: a database whose version was set
-- back gets them anew.
DROP TABLE IF EXISTS comment_box_messages;
DROP TABLE IF EXISTS comment_box_entries;

-- user_id/property_id: the resident side of the entry (the author of a comment, report or chat;
-- the resident written to for an 'Admin' message). admin_id: who wrote an 'Admin' message.
-- recipient_*: the neighbour a 'Chat' is for. reply_seen_at: when the resident side last saw it.
CREATE TABLE comment_box_entries (
  id                    INTEGER PRIMARY KEY,
  association_id        INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  user_id               INTEGER REFERENCES users(id) ON DELETE SET NULL,
  property_id           INTEGER REFERENCES properties(id) ON DELETE SET NULL,
  type                  TEXT NOT NULL CHECK (type IN ('Comment', 'Report', 'Admin', 'Chat')),
  content               TEXT NOT NULL,
  status                TEXT NOT NULL DEFAULT 'New' CHECK (status IN ('New', 'Read', 'Archived')),
  image                 TEXT NOT NULL DEFAULT '',
  admin_id              INTEGER REFERENCES users(id) ON DELETE SET NULL,
  admin_property_id     INTEGER REFERENCES properties(id) ON DELETE SET NULL,
  recipient_id          INTEGER REFERENCES users(id) ON DELETE SET NULL,
  recipient_property_id INTEGER REFERENCES properties(id) ON DELETE SET NULL,
  reply_seen_at         TEXT,
  created_at            TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX comment_box_entries_by_association ON comment_box_entries(association_id, created_at);

-- The conversation under an entry, oldest first. owner: 'User' (the entry's resident side),
-- 'Admin' (the administration: its latest message is the entry's reply) or 'Neighbor'.
CREATE TABLE comment_box_messages (
  id                 INTEGER PRIMARY KEY,
  entry_id           INTEGER NOT NULL REFERENCES comment_box_entries(id) ON DELETE CASCADE,
  user_id            INTEGER REFERENCES users(id) ON DELETE SET NULL,
  writer_property_id INTEGER REFERENCES properties(id) ON DELETE SET NULL,
  owner              TEXT NOT NULL CHECK (owner IN ('User', 'Admin', 'Neighbor')),
  content            TEXT NOT NULL,
  created_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX comment_box_messages_by_entry ON comment_box_messages(entry_id, created_at);

UPDATE dashboard_totals SET comments = 0;
PRAGMA user_version = 8;
)sql",
        &seedCommentBoxDemoData },

    // 9: emergency alerts: the places of each association, the alerts with their pictures, and
    // the residents' acknowledgements; demo places and alerts. It tolerates its tables being there
    // already (a database whose version was set back keeps them) and seeds only once.
    { R"sql(
-- Where an alert can be raised. type 'Default': image is the key of a picture built into the
-- client (house, tennis, gym, park, club, pool, golf); otherwise a picture name or address.
CREATE TABLE IF NOT EXISTS vigilant_places (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  position       INTEGER NOT NULL DEFAULT 0,
  name           TEXT NOT NULL,
  type           TEXT NOT NULL DEFAULT 'Default',
  image          TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS vigilant_places_by_association ON vigilant_places(association_id, position);

-- An alert raised by a resident. latitude holds the client's "Lat" (the longitude) and
-- longuitude its "Lon" (the latitude), as sent. Dates are the server's wall clock, as the
-- screens show them. A guard's report makes it 'Done'.
CREATE TABLE IF NOT EXISTS vigilant_alerts (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id    INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  place_id       INTEGER REFERENCES vigilant_places(id) ON DELETE SET NULL,
  type           TEXT NOT NULL CHECK (type IN ('Vigilante', 'sos')),
  emergency      TEXT NOT NULL,
  description    TEXT NOT NULL DEFAULT '',
  latitude       TEXT NOT NULL DEFAULT '',
  longuitude     TEXT NOT NULL DEFAULT '',
  status         TEXT NOT NULL DEFAULT 'Active' CHECK (status IN ('Active', 'Done')),
  report         TEXT NOT NULL DEFAULT '',
  reported_by    INTEGER REFERENCES users(id) ON DELETE SET NULL,
  report_date    TEXT,
  registered_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS vigilant_alerts_by_association ON vigilant_alerts(association_id, type, status, registered_at);

CREATE TABLE IF NOT EXISTS vigilant_alert_images (
  id       INTEGER PRIMARY KEY,
  alert_id INTEGER NOT NULL REFERENCES vigilant_alerts(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  image    TEXT NOT NULL,
  UNIQUE (alert_id, position)
);

-- A resident who has seen an alert and said so ("Enterado", or words of their own).
CREATE TABLE IF NOT EXISTS vigilant_alert_acknowledgements (
  alert_id        INTEGER NOT NULL REFERENCES vigilant_alerts(id) ON DELETE CASCADE,
  user_id         INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  report          TEXT NOT NULL DEFAULT '',
  acknowledged_at TEXT NOT NULL,
  PRIMARY KEY (alert_id, user_id)
);

PRAGMA user_version = 9;
)sql",
        &seedAlertDemoData },

    // 10: polls with their options and one vote per property; facilities with weekly hours and
    // their bookings (kept when a database is brought up from an older version again). Wall-clock times
    // ("yyyy-MM-ddTHH:mm:ss", no zone) as the client sends them.
    { R"sql(
CREATE TABLE IF NOT EXISTS polls (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  title          TEXT NOT NULL,
  description    TEXT NOT NULL DEFAULT '',
  limit_date     TEXT NOT NULL,
  created_by     INTEGER REFERENCES users(id) ON DELETE SET NULL,
  registered_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  deleted_at     TEXT
);
CREATE INDEX IF NOT EXISTS polls_by_association ON polls(association_id);

CREATE TABLE IF NOT EXISTS poll_options (
  id          INTEGER PRIMARY KEY,
  poll_id     INTEGER NOT NULL REFERENCES polls(id) ON DELETE CASCADE,
  position    INTEGER NOT NULL,
  option_text TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  image       TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS poll_options_by_poll ON poll_options(poll_id);

CREATE TABLE IF NOT EXISTS poll_votes (
  poll_id     INTEGER NOT NULL REFERENCES polls(id) ON DELETE CASCADE,
  property_id INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  option_id   INTEGER NOT NULL REFERENCES poll_options(id) ON DELETE CASCADE,
  user_id     INTEGER REFERENCES users(id) ON DELETE SET NULL,
  voted_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  PRIMARY KEY (poll_id, property_id)
);

CREATE TABLE IF NOT EXISTS facilities (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  name           TEXT NOT NULL,
  description    TEXT NOT NULL DEFAULT '',
  image          TEXT NOT NULL DEFAULT '',
  type           TEXT NOT NULL DEFAULT '',
  status         TEXT NOT NULL DEFAULT 'Active',
  price          REAL NOT NULL DEFAULT 0,
  registered_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS facilities_by_association ON facilities(association_id);

-- Opening hours by weekday (0 Sunday .. 6 Saturday), "HH:mm" on half hours.
CREATE TABLE IF NOT EXISTS facility_hours (
  facility_id INTEGER NOT NULL REFERENCES facilities(id) ON DELETE CASCADE,
  day_week    INTEGER NOT NULL CHECK (day_week BETWEEN 0 AND 6),
  start_time  TEXT NOT NULL,
  finish_time TEXT NOT NULL,
  PRIMARY KEY (facility_id, day_week)
);

CREATE TABLE IF NOT EXISTS reservations (
  id            INTEGER PRIMARY KEY,
  facility_id   INTEGER NOT NULL REFERENCES facilities(id) ON DELETE CASCADE,
  user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  property_id   INTEGER REFERENCES properties(id) ON DELETE SET NULL,
  date_start    TEXT NOT NULL,
  date_finish   TEXT NOT NULL,
  description   TEXT NOT NULL DEFAULT '',
  status        TEXT NOT NULL DEFAULT 'Standby',
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  deleted_at    TEXT
);
CREATE INDEX IF NOT EXISTS reservations_by_facility ON reservations(facility_id, date_start);
PRAGMA user_version = 10;
)sql",
        &seedCommunityVotingAndFacilitiesDemoData },

    // 11: the household registry of each property: staff (each with a permanent access code),
    // vehicles and pets, with their photos. Written to run again over its own tables, as a
    // database whose version was set back still holds them.
    { R"sql(
CREATE TABLE IF NOT EXISTS household_staff (
  id              INTEGER PRIMARY KEY,
  property_id     INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  created_by      INTEGER REFERENCES users(id) ON DELETE SET NULL,
  name            TEXT NOT NULL,
  last_name       TEXT NOT NULL DEFAULT '',
  age             INTEGER NOT NULL DEFAULT 0,
  blood_type      TEXT NOT NULL DEFAULT '',
  disease         TEXT NOT NULL DEFAULT '',
  social_reg      TEXT NOT NULL DEFAULT '',
  address         TEXT NOT NULL DEFAULT '',
  cell_phone      TEXT NOT NULL DEFAULT '',
  phone           TEXT NOT NULL DEFAULT '',
  has_car         INTEGER NOT NULL DEFAULT 0,
  car_plates      TEXT NOT NULL DEFAULT '',
  car_color       TEXT NOT NULL DEFAULT '',
  car_year        INTEGER NOT NULL DEFAULT 0,
  car_model       TEXT NOT NULL DEFAULT '',
  car_brand       TEXT NOT NULL DEFAULT '',
  type_staff      TEXT NOT NULL,
  image_profile   TEXT NOT NULL DEFAULT '',
  image_license   TEXT NOT NULL DEFAULT '',
  image_recommend TEXT NOT NULL DEFAULT '',
  access_code_id  INTEGER REFERENCES access_codes(id) ON DELETE SET NULL,
  registered_at   TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS household_staff_by_property ON household_staff(property_id);

CREATE TABLE IF NOT EXISTS household_vehicles (
  id            INTEGER PRIMARY KEY,
  property_id   INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  name          TEXT NOT NULL,
  type          TEXT NOT NULL DEFAULT '',
  year          INTEGER NOT NULL DEFAULT 0,
  model         TEXT NOT NULL DEFAULT '',
  brand         TEXT NOT NULL DEFAULT '',
  color         TEXT NOT NULL DEFAULT '',
  plates        TEXT NOT NULL DEFAULT '',
  image_profile TEXT NOT NULL DEFAULT '',
  registered_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS household_vehicles_by_property ON household_vehicles(property_id);

-- birthday: the day at midnight as the client wrote it, without zone.
CREATE TABLE IF NOT EXISTS household_pets (
  id            INTEGER PRIMARY KEY,
  property_id   INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  name          TEXT NOT NULL,
  specie        TEXT NOT NULL DEFAULT '',
  breed         TEXT NOT NULL DEFAULT '',
  gender        TEXT NOT NULL DEFAULT '',
  specs         TEXT NOT NULL DEFAULT '',
  birthday      TEXT NOT NULL,
  num_register  TEXT NOT NULL DEFAULT '',
  chip          TEXT NOT NULL DEFAULT '',
  pedigree      TEXT NOT NULL DEFAULT '',
  vaccine       TEXT NOT NULL DEFAULT '',
  image_profile TEXT NOT NULL DEFAULT '',
  registered_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS household_pets_by_property ON household_pets(property_id);

PRAGMA user_version = 11;
)sql",
        &seedHouseholdDemoData },

    // 12: the tokens with which owners register their property, the owners' subtokens that admit
    // other people to it, and e-mail changes waiting for their confirmation.
    { R"sql(
-- A token the association hands out for one property; street, numbers and postal code are the
-- address it pre-registered ('' street: none). property_id is set once the token is used.
CREATE TABLE IF NOT EXISTS association_tokens (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  token          TEXT NOT NULL UNIQUE,
  street         TEXT NOT NULL DEFAULT '',
  num_ext        INTEGER NOT NULL DEFAULT 0,
  num_int        INTEGER NOT NULL DEFAULT 0,
  zip_code       TEXT NOT NULL DEFAULT '',
  property_id    INTEGER REFERENCES properties(id) ON DELETE SET NULL,
  used_by        INTEGER REFERENCES users(id) ON DELETE SET NULL,
  used_at        TEXT,
  created_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);

-- An owner's code that admits one more person to the property, not as owner, with the areas
-- the owner opened: "Standby" until someone registers with it, then "Active" (used_by, used_at).
CREATE TABLE IF NOT EXISTS subtokens (
  id            INTEGER PRIMARY KEY,
  property_id   INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  owner_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  code          TEXT NOT NULL UNIQUE,
  description   TEXT NOT NULL DEFAULT '',
  type          TEXT NOT NULL DEFAULT 'Familiar',
  person_access TEXT NOT NULL DEFAULT '',
  areas         TEXT NOT NULL DEFAULT '[]' CHECK (json_valid(areas)),
  status        TEXT NOT NULL DEFAULT 'Standby' CHECK (status IN ('Standby', 'Active')),
  used_by       INTEGER REFERENCES users(id) ON DELETE SET NULL,
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  used_at       TEXT
);
CREATE INDEX IF NOT EXISTS subtokens_by_property ON subtokens(property_id);

-- A temporary password from ForgotPassword, valid beside the account's own until it expires or
-- a new password is set.
CREATE TABLE IF NOT EXISTS password_resets (
  user_id       INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  password_hash TEXT NOT NULL,
  expires_at    TEXT NOT NULL
);

-- A new e-mail a user asked for; the account keeps its e-mail until it is confirmed.
CREATE TABLE IF NOT EXISTS email_changes (
  user_id      INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  email        TEXT NOT NULL,
  requested_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);

PRAGMA user_version = 12;
)sql",
        &seedRegistrationDemoData },

    // 13: coupons of local businesses and each user's code and shares; demo coupons.
    { R"sql(
CREATE TABLE IF NOT EXISTS coupons (
  id              INTEGER PRIMARY KEY,
  association_id  INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  title           TEXT NOT NULL,
  description     TEXT NOT NULL DEFAULT '',
  place           TEXT NOT NULL DEFAULT '',
  phone           TEXT NOT NULL DEFAULT '',
  commerce        TEXT NOT NULL DEFAULT '',
  status          TEXT NOT NULL DEFAULT 'Active',
  image           TEXT NOT NULL DEFAULT '',
  total           INTEGER NOT NULL DEFAULT 0,       -- codes that can be handed out
  shares_per_user INTEGER NOT NULL DEFAULT 0,
  web             TEXT NOT NULL DEFAULT '',
  latitude        TEXT NOT NULL DEFAULT '',
  longuitude      TEXT NOT NULL DEFAULT '',
  registered_at   TEXT NOT NULL,
  finish_date     TEXT
);
CREATE INDEX IF NOT EXISTS coupons_by_association ON coupons(association_id, registered_at);

-- A user's code for a coupon (NULL until asked for), when it was handed over, and the shares.
CREATE TABLE IF NOT EXISTS coupon_users (
  coupon_id    INTEGER NOT NULL REFERENCES coupons(id) ON DELETE CASCADE,
  user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  code         TEXT,
  code_date    TEXT,
  delivered_at TEXT,
  shares       INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (coupon_id, user_id)
);
CREATE UNIQUE INDEX IF NOT EXISTS coupon_codes ON coupon_users(coupon_id, code) WHERE code IS NOT NULL;

PRAGMA user_version = 13;
)sql",
        &seedCouponDemoData },

    // 14: the association's document folders and their documents; demo folders.
    { R"sql(
CREATE TABLE IF NOT EXISTS document_folders (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  name           TEXT NOT NULL,
  created_at     TEXT NOT NULL
);
-- file: the name a demo document is served under (/documents/<file>), or an http(s) address.
CREATE TABLE IF NOT EXISTS documents (
  id        INTEGER PRIMARY KEY,
  folder_id INTEGER NOT NULL REFERENCES document_folders(id) ON DELETE CASCADE,
  name      TEXT NOT NULL,
  file      TEXT NOT NULL,
  status    TEXT NOT NULL DEFAULT 'Active',
  type      TEXT NOT NULL DEFAULT 'pdf'
);

PRAGMA user_version = 14;
)sql",
        &seedDocumentDemoData },

    // 15: custom payments: a concept's amount for one property in one month, set by the staff in
    // place of the concept's usual amount; two demo entries on open dues charges.
    { R"sql(
CREATE TABLE IF NOT EXISTS custom_payments (
  id           INTEGER PRIMARY KEY,
  property_id  INTEGER NOT NULL REFERENCES properties(id) ON DELETE CASCADE,
  concept_id   INTEGER NOT NULL REFERENCES payment_concepts(id) ON DELETE CASCADE,
  year         INTEGER NOT NULL,
  month        INTEGER NOT NULL CHECK (month BETWEEN 1 AND 12),
  amount_cents INTEGER NOT NULL CHECK (amount_cents > 0),
  created_by   INTEGER REFERENCES users(id) ON DELETE SET NULL,
  UNIQUE (property_id, concept_id, year, month)
);
INSERT OR IGNORE INTO custom_payments (property_id, concept_id, year, month, amount_cents)
  SELECT c.property_id, c.concept_id, c.year, c.month, c.amount_cents FROM charges c
  JOIN payment_concepts k ON k.id = c.concept_id
  WHERE k.type = 'Mensual' AND c.status IN ('NoPay', 'ChargePending')
  ORDER BY c.property_id, c.year DESC, c.month DESC LIMIT 2;
PRAGMA user_version = 15;
)sql",
        nullptr },

    // 16: the association's books: the kinds of expense and the treasurer's expenses.
    { R"sql(
CREATE TABLE IF NOT EXISTS purchase_types (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  name           TEXT NOT NULL,
  description    TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS purchase_types_by_association ON purchase_types(association_id);

-- An expense; image is its receipt, purchase_date "yyyy-MM-dd".
CREATE TABLE IF NOT EXISTS purchases (
  id             INTEGER PRIMARY KEY,
  association_id INTEGER NOT NULL REFERENCES associations(id) ON DELETE CASCADE,
  type_id        INTEGER NOT NULL REFERENCES purchase_types(id) ON DELETE CASCADE,
  name           TEXT NOT NULL,
  amount_cents   INTEGER NOT NULL,
  description    TEXT NOT NULL DEFAULT '',
  purchase_date  TEXT NOT NULL,
  payment_method TEXT NOT NULL DEFAULT '',
  image          TEXT NOT NULL DEFAULT '',
  registered_by  INTEGER REFERENCES users(id) ON DELETE SET NULL,
  registered_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))
);
CREATE INDEX IF NOT EXISTS purchases_by_association ON purchases(association_id, purchase_date);

PRAGMA user_version = 16;
)sql",
        &seedFinanceDemoData },

    // 17: a person of the demo identity provider who already has an account with a home.
    { R"sql(
PRAGMA user_version = 17;
)sql",
        &IdentityProvider::seedSocialDemoData },

    // 18: more subtokens of Casa Olivo: one the demo Facebook person joined with, one waiting.
    { R"sql(
PRAGMA user_version = 18;
)sql",
        &seedSubtokenDemoData },
    // 19: the access tags of the household's vehicles (stickers or cards read at the gate) and
    // the association's switch for all the tags of a property; demo tags.
    { R"sql(
-- status: the resident's switch, 'Active' (on) or 'Inactive'; last_activity: the last read at the
-- gate, the server's wall clock without zone, NULL when never used.
CREATE TABLE IF NOT EXISTS vehicle_tags (
  id            INTEGER PRIMARY KEY,
  vehicle_id    INTEGER NOT NULL REFERENCES household_vehicles(id) ON DELETE CASCADE,
  code          TEXT NOT NULL UNIQUE,
  reference     TEXT NOT NULL DEFAULT '',
  status        TEXT NOT NULL DEFAULT 'Active',
  notifications INTEGER NOT NULL DEFAULT 1,
  last_activity TEXT,
  registered_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS vehicle_tags_by_vehicle ON vehicle_tags(vehicle_id);

-- 'Enabled' or 'Disabled' by the association; a property without a row is 'Enabled'.
CREATE TABLE IF NOT EXISTS property_tag_switches (
  property_id INTEGER PRIMARY KEY REFERENCES properties(id) ON DELETE CASCADE,
  status      TEXT NOT NULL DEFAULT 'Enabled'
);

PRAGMA user_version = 19;
)sql",
        &seedTagDemoData },
    // 20: each charge of a payment keeps its own decision and whether the part settled it whole
    // (columns added by the step's code, which can run again); the treasurer's home is metered and
    // a home paid three months ahead with the discount.
    { R"sql(
PRAGMA user_version = 20;
)sql",
        &seedPaymentDecisions },
    // 21: what one person wrote in the last day is counted before each new advert, comment or
    // alert, by these indexes.
    { R"sql(
CREATE INDEX IF NOT EXISTS community_adverts_by_user ON community_adverts(user_id, registered_at);
CREATE INDEX IF NOT EXISTS news_comments_by_user ON news_comments(user_id, registered_at);
CREATE INDEX IF NOT EXISTS comment_box_entries_by_user ON comment_box_entries(user_id, created_at);
CREATE INDEX IF NOT EXISTS comment_box_messages_by_user ON comment_box_messages(user_id, created_at);
CREATE INDEX IF NOT EXISTS vigilant_alerts_by_user ON vigilant_alerts(user_id, registered_at);
PRAGMA user_version = 21;
)sql",
        nullptr },
};

// The version this build works with, taken from the length of the array so that adding an entry
// raises it without a second edit. With the 21 entries above it is 21, which must equal the number
// the last script writes. If that script wrote 20, its step would run again at the next start; if
// it wrote 22, the next start would refuse the database as too new. The cast to int keeps the
// comparisons with the signed stored version free of mixed signed and unsigned operands.
constexpr int kLatest = int(std::size(kMigrations));

// Reads how many steps the database has already been through. SQLite keeps this number in the
// database file's header, not in a table, so it can be asked for before any table exists. A newly
// created file reports 0, which makes the first array entry the first step to run; no separate
// test for an empty database is needed. The number says nothing about which tables are really
// there: a database whose version was set back reports the lower number while still holding the
// later tables.
int currentVersion(Database::Session& s)
{
    Statement st = s.prepare("PRAGMA user_version");
    // step() has to succeed before column 0 may be read. SQLite stores user_version as a signed
    // 32-bit number, so narrowing it to int loses nothing. If there were no row, the result would
    // be 0, the same as for a new database.
    return st.step() ? int(st.integer(0)) : 0;
}

} // namespace

// Gives the version this server expects, not the one a database has: it reads a compile-time
// constant and touches no database, so it can be called before prepareDatabase. After
// prepareDatabase has returned normally, the two are the same, because older databases have been
// brought up to this number and newer ones have been refused.
int schemaVersion()
{
    return kLatest;
}

// Gives the current time as text in the form the tables use for their timestamps, for example
// 2024-03-05T07:08:09Z. The parts have a fixed width and run from year to second, so comparing or
// sorting these texts in SQL also orders them in time. That holds only while stored values share
// this form, so rows written from C++ should take their time from here or use the same format.
// Columns that hold wall-clock time without a zone, such as access_codes.validity, must not be
// filled or compared with it.
QString utcNow()
{
    // Qt::ISODate leaves out milliseconds and writes a trailing Z for a time in UTC, which matches
    // the strftime pattern of the column defaults. A format with milliseconds would break the
    // order of texts within one second: a full stop sorts before Z, so 07:08:09.500Z would come
    // before 07:08:09Z. The column defaults take their time from SQLite's own clock function,
    // while this value comes through ServerTime.
    return ServerTime::nowUtc().toString(Qt::ISODate);
}

// The last notification id handed out: devices remember it, so a reset must not start over.
qint64 lastNotificationId(Database::Session& s)
{
    // The table asked for here belongs to SQLite, which creates it together with the first
    // AUTOINCREMENT table. In a database that has not yet been through step 1 it does not exist,
    // and the query then fails with an error instead of giving no rows. That is an ordinary case
    // when a reset is asked for on a new file, so the error is turned into a number here and does
    // not end the start.
    try {
        // sqlite_sequence holds the largest id a table has ever used and keeps it when rows are
        // deleted, which the highest id present would not do. If notifications 1 to 40 were queued
        // and then all deleted, MAX(id) would give NULL, while seq still says 40. Among the
        // scripts above, push_notifications is the one table declared with AUTOINCREMENT, so it is
        // the one with an entry here. The name is a plain text value, so renaming the table means
        // changing it here and in the INSERT in prepareDatabase too.
        Statement st = s.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'push_notifications'");
        // SQLite adds the row for a table with its first insert. A table that was created but
        // never written to therefore has no row, and the answer is 0: no id has been handed out
        // yet, and the first one will be 1.
        return st.step() ? st.integer(0) : 0;
    } catch (const DbError&) {
        // Zero works for the caller without a special case. It is below any id in use, so when it
        // is the remembered value, the comparison at the end of prepareDatabase is false and no
        // counter is written.
        return 0; // no table yet
    }
}

// Leaves the database at the latest schema version, or throws. Without reset, existing rows stay
// and only the missing steps run, so on a current database a call changes nothing and can be
// repeated at each start. With reset, the content is cleared and the steps run from the version
// the cleared database reports. The seed options are handed unchanged to the seed function of each
// step that runs; on a current database they have no effect, because demo rows come only with
// their step. Errors of a script or seed function are not caught here and reach the caller before
// the commit.
void prepareDatabase(Database& database, bool reset, const SeedOptions& seed)
{
    // One session serves the whole upgrade. The work depends on that: the steps and the final
    // counter check read tables that the open transaction has made but not yet committed, and
    // another connection would not see them. It is declared before the transaction object, which
    // works on it, so it is also destroyed after it when the function ends or an exception leaves
    // it.
    auto s = database.session();
    // Stays 0 when no reset is asked for. The check after the steps is then false whatever the
    // counter says, so a normal start never touches SQLite's sequence table and needs no second
    // test of the reset flag.
    qint64 keepNotificationIds = 0;
    // The clearing comes before the version is read, so the number compared and counted from below
    // is that of the cleared database. This is also the way out for a database that is newer than
    // the server: with reset its old version number no longer matters, provided that clearing puts
    // the number back to 0. Any other value would make the loop skip the first scripts, and their
    // tables would be missing.
    if (reset) {
        // Has to be read before the clearing, which takes the counter away with everything else.
        // From here until the INSERT below, the number exists only in this variable. Without it
        // ids would begin at 1 again, and a device that last saw notification 57 and asks for
        // later ones would get nothing until the new ids had passed 57.
        keepNotificationIds = lastNotificationId(s);
        // Happens before the transaction is opened, so the rollback of a failed step covers the
        // steps but not this clearing. After such a failure the earlier content does not come
        // back, and the next start builds the schema from the beginning.
        s.wipe();
    }
    Transaction tx(s);
    // Read once and kept, although every script changes the stored number while the loop runs. The
    // loop counts from this value by itself and does not look at the stored one again, so a script
    // that writes a wrong number does not change which steps run in this start, only where the
    // next start begins.
    const int version = currentVersion(s);
    // Only a higher number is refused. An equal one passes and the loop below has nothing to do.
    // There are no steps backwards, and a later server may have changed tables in ways this one
    // does not know, so a database at version 22 cannot be used by a server whose latest version
    // is 21. The test comes before the first script, so a refused database has not been altered by
    // any step.
    if (version > kLatest) {
        // Names both numbers, so that the operator can tell whether an older server was started by
        // mistake or the demo data may be given up. For a database at 22 and a server at 21 the
        // text reads: the database has schema version 22, newer than this server's 21, followed by
        // the hint about the option. The exception leaves the function, with nothing committed.
        throw DbError("the database has schema version " + std::to_string(version) + ", newer than this server's "
            + std::to_string(kLatest) + "; start with --reset to recreate it");
    }
    // The loop variable is both the version the database has at that moment and the index of the
    // entry that takes it one further. A new database starts at 0 and goes through all 21 entries.
    // One at version 19 runs the entries at index 19 and 20, which are steps 20 and 21. At version
    // 21 the condition is false at once and no script or seed function is called.
    for (int step = version; step < kLatest; ++step) {
        // The script goes before the seed function, which fills the tables it has just made.
        // Within a script the order counts as well: step 8 sets the old comment counters to 0
        // before its demo entries are added, and step 15 creates its table before copying charges
        // into it. When the script is done, user_version already has the new number, so a seed
        // function that asked for the version would see its own step's number.
        s.exec(kMigrations[step].script);
        // A null pointer means there is nothing more to do for the step. A seed function runs when
        // the schema stands exactly at its own step, not at the latest one, so it may use tables
        // and columns up to that step and no later ones. The function of step 6, for instance,
        // runs on a new database before step 20 has added its columns to the payment tables. Code
        // shared between a seed function and the running server must therefore cope with the older
        // layout.
        if (kMigrations[step].seed)
            kMigrations[step].seed(s, seed);
    }
    // Compared after the steps, because a new counter can have grown in the meantime if a step
    // queued notifications. The larger number wins, so ids never go backwards. With 57 remembered
    // and nothing queued since, 57 is greater than 0 and is written back. With 60 ids used by the
    // steps, the comparison is false and the counter stays at 60, since lowering it to 57 would
    // hand out ids already in use.
    if (keepNotificationIds > lastNotificationId(s)) {
        // SQLite lets ordinary statements write to its sequence table, and the next id is one
        // above the stored number: with 57 here the next notification gets 58. It is an INSERT
        // because the table was just made anew and has no row here until its first notification.
        // The sequence table itself exists by now, since step 1 created an AUTOINCREMENT table.
        // The value is bound as a parameter, and the table name has to match the one read in
        // lastNotificationId.
        s.prepare("INSERT INTO sqlite_sequence (name, seq) VALUES ('push_notifications', ?1)")
            .bind(1, keepNotificationIds)
            .run();
    }
    // The only commit, and the last action, so it is reached only when all steps and the counter
    // have succeeded. The restored counter is made permanent together with the new tables, so no
    // other connection can see them with ids starting at 1 and queue a notification under a number
    // that a device has already passed.
    tx.commit();
}

} // namespace velmora::devserver
