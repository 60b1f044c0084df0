// The booking form as drawn: the carousel's centred facility is the one whose price and slots
// the form shows and the one booked, also after the form is left and opened again on another
// facility; a free facility reads "Gratis". The bookings reload when their list is pulled down
// past its top, and only then.

#include "FacilitiesAnswers.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "community/FacilitiesController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;
using FacilitiesDemo = DemoAccess<FacilitiesController>;

namespace {

// The controller's clock and the scripted availability grid both take their day from this instant,
// so the slots on offer do not depend on the date of the machine running the test.
const QDateTime kNow(QDate(2026, 12, 23), QTime(9, 15), Qt::LocalTime);

// Walks the visual tree (childItems, not QObject children), so delegates made by views are found
// too. The order is depth first, each item ahead of its own descendants, and this decides which
// item itemWith() returns when several match. The starting item is not in the list, and a leaf
// gives an empty one.
QList<QQuickItem*> descendants(QQuickItem* under)
{
    QList<QQuickItem*> all;
    for (QQuickItem* child : under->childItems()) {
        all.append(child);
        all.append(descendants(child));
    }
    return all;
}

} // namespace

// Each test drives a real FacilitiesController through a QML form drawn in a shown window, with a
// loopback server answering its requests. The checks compare three views of the same choice: what
// the carousel draws, what the controller holds and what reached the server.
class TestFacilitiesView : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<FacilitiesController> screen;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> form;
    // The ids 3, 8 and 11 differ from the rows 0, 1 and 2, so code that takes a row for an id
    // fails here. The zero price is the case that must read "Gratis".
    const QList<AssociationFacility> facilities { test::facility(3, QStringLiteral("Casa club"), 500),
        test::facility(8, QStringLiteral("Alberca"), 0), test::facility(11, QStringLiteral("Cancha de tenis"), 150) };

    // Returns the first match in descendants() order, or null. isVisible() is false when an
    // ancestor is hidden, so controls in a closed panel do not count. An item without the property
    // yields an invalid QVariant, which does not equal the text looked for.
    QQuickItem* itemWith(const char* property, const QVariant& value) const
    {
        for (QQuickItem* item : descendants(window->contentItem())) {
            if (item->property(property) == value && item->isVisible())
                return item;
        }
        return nullptr;
    }
    QQuickItem* carousel() const { return itemWith("objectName", QStringLiteral("carousel")); }
    // The row drawn in the middle of the carousel (not merely its current index).
    int centredRow() const
    {
        QQuickItem* view = carousel();
        if (!view)
            return -1;
        // Stays -1 when the call cannot be made; indexAt also gives -1 when no row lies under the
        // point, so callers have one value to test.
        int row = -1;
        // indexAt expects content coordinates, hence the scroll offset plus half the view. For
        // example, contentX 360 in a view 360 wide asks about x = 540.
        const qreal x = view->property("contentX").toReal() + view->width() / 2;
        const qreal y = view->property("contentY").toReal() + view->height() / 2;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, x), Q_ARG(qreal, y));
        return row;
    }

    // Clicks through the window at the button's centre, so whatever is drawn on top there receives
    // the event, as for a user. A missing button records a failure, but QVERIFY2 leaves this
    // helper and not the test that called it.
    void tap(const QString& text)
    {
        QQuickItem* button = itemWith("text", text);
        QVERIFY2(button, qPrintable(text));
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The facility the carousel shows in its centre.
    QString centredName() const
    {
        // The view's rows and the controller's list can be out of step while the form fills, so a
        // row outside the list gives an empty name, which matches no facility.
        const int row = centredRow();
        if (row < 0 || row >= screen->facilities().count())
            return {};
        return screen->facilities().item(row)(QStringLiteral("Name")).text();
    }

    // Reads the latest availability request, which tells whose slots were asked for last. It is
    // empty before the first one.
    QString lastAskedFacility() const
    {
        const auto asked = server->requestsTo("GetDisponibility");
        return asked.isEmpty() ? QString() : asked.last().field(QStringLiteral("FacilityId"));
    }

    // Waits until the form shows one facility throughout: centred, priced and with its slots.
    bool settledOn(const QString& name, const QString& id, const QString& price)
    {
        // All five conditions have to hold in the same poll. The name, the price and the slots can
        // change at different moments, so checking them one after another could accept a form that
        // still shows part of the previous facility.
        return test::waitUntil([&] {
            return !screen->loader().shown() && centredName() == name && lastAskedFacility() == id
                && screen->ui(QStringLiteral("Price")).text() == price && screen->hours().count() > 0;
        });
    }

private slots:
    // The style has to be chosen before the first QML that uses Qt Quick Controls is loaded, so it
    // is set once here and not in init().
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Facilities"));
        // The address and the answers below must be in place before Start(), which loads the
        // bookings straight away.
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAs(42, 5, {});
        AssociationNeighbor association;
        association.Id = 7;
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
        server->replyTo("GetReservations", 200, test::reservationsAnswer(facilities, {}));
        server->replyTo("GetDisponibility", 200, test::gridAnswerOn(kNow.date()));
        server->replyTo("SaveReservation", 200, test::envelope(QStringLiteral("Success")));
        screen = std::make_unique<FacilitiesController>();
        host->controller = screen.get();
        screen->Start();
        // The facilities arrive inside the GetReservations answer. Waiting for all three, and for
        // the loader to go, means the form is created over a filled controller.
        QVERIFY(test::waitUntil(
            [&] { return FacilitiesDemo::facilities(*screen).size() == 3 && !screen->loader().shown(); }));

        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        // A child of the engine's root context, owned by the engine. The controller has to be set
        // on it before create(), because the bindings in the QML below read theScreen while the
        // form is built.
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("theScreen"), screen.get());
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Velmora\nFacilitiesForm { width: 360; height: 600; controller: "
                          "theScreen; widget: theScreen.ui.get(\"pnlNewReservation\") }",
            QUrl(QStringLiteral("qrc:/test.qml")));
        form.reset(component.create(context));
        QVERIFY2(form, qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 600);
        // This sets the visual parent alone. The form still belongs to the unique_ptr, which is
        // why cleanup() releases it explicitly.
        qobject_cast<QQuickItem*>(form.get())->setParentItem(window->contentItem());
        window->show();
        // Views lay out their delegates and mouse events are delivered once the window is exposed;
        // before that, indexAt and the clicks have nothing to work on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The form goes first, as its bindings read the controller and it is drawn in the window. The
    // engine follows, and the controller goes after all QML that refers to it. The server outlives
    // the controller that talks to it.
    void cleanup()
    {
        form.reset();
        window.reset();
        engine.reset();
        screen.reset();
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    void theFormOpensOnTheFirstFacility()
    {
        screen->NewReservationHandled();
        QVERIFY(settledOn(QStringLiteral("Casa club"), QStringLiteral("3"), QStringLiteral("$ 500.00")));
        // Exactly one request: placing the carousel on its first row must not count as a change of
        // facility and ask for the same slots again.
        QCOMPARE(server->requestsTo("GetDisponibility").size(), 1);
    }

    // Away to another facility and back: the form shows and books the facility in the centre.
    void theFormOpensAgainOnTheFacilityLeft_data()
    {
        // The steps are taps on the forward arrow from row 0: one tap reaches row 1, id 8, and two
        // reach row 2, id 11.
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("price");
        QTest::newRow("a free one") << 1 << "Alberca"
                                    << "8"
                                    << "Gratis";
        QTest::newRow("the last one") << 2 << "Cancha de tenis"
                                      << "11"
                                      << "$ 150.00";
    }
    void theFormOpensAgainOnTheFacilityLeft()
    {
        QFETCH(int, steps);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, price);
        screen->NewReservationHandled();
        QVERIFY(settledOn(QStringLiteral("Casa club"), QStringLiteral("3"), QStringLiteral("$ 500.00")));
        // The taps follow each other without waiting for the slots of the facility in between.
        // settledOn() then accepts the last one alone, so with two steps a late answer for
        // "Alberca" must not remain on the form.
        for (int step = 0; step < steps; ++step)
            tap(QStringLiteral("›"));
        QVERIFY(settledOn(name, id, price));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        screen->NewReservationHandled();
        QVERIFY(settledOn(name, id, price));
        QTest::qWait(20); // what the view does on its own once the rows are in (a later frame)
        // settledOn() can succeed on a frame where the row is still right, so the centre is read
        // again after the view has had time to move by itself. The controller's selection must
        // agree with it.
        QCOMPARE(centredName(), name);
        QCOMPARE(FacilitiesDemo::selectedFacility(*screen), id.toInt());

        // Checking the widget by hand stands for the tap on the slot; SelectMinToReserve() is then
        // given the same row 0 and name "0".
        Widget& nine = screen->hours().item(0)(QStringLiteral("0"));
        nine.setChecked(true);
        screen->SelectMinToReserve(0, QStringLiteral("0"));
        screen->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Clase"));
        // Goes through the drawn button and not a controller call, so the link between the form
        // and the booking is covered too.
        tap(QStringLiteral("Reservar"));
        QVERIFY(test::waitUntil([&] { return server->requestsTo("SaveReservation").size() == 1; }));
        QCOMPARE(server->requestsTo("SaveReservation").first().field(QStringLiteral("FacilityId")), id);
    }

    // Pulled down and let go: the list asks for the bookings again, as the refresh button does;
    // a short pull asks for nothing.
    void pullingTheBookingsDownReloadsThem_data()
    {
        // The distance is in pixels and is covered in steps of 10: 240 makes 24 moves and 40 makes
        // 4.
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("reloads");
        QTest::newRow("past the threshold") << 240 << 1;
        QTest::newRow("short of it") << 40 << 0;
    }
    void pullingTheBookingsDownReloadsThem()
    {
        QFETCH(int, distance);
        QFETCH(int, reloads);
        // Created in the form's own context so that theScreen resolves to the same controller. The
        // z of 1 puts the list above the form, which covers the same 360 by 600 area and would
        // otherwise compete for the press.
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Velmora\nFacilitiesBookings { width: 360; height: 600; z: 1; "
                          "controller: theScreen; widget: theScreen.ui.get(\"pnlReservations\") }",
            QUrl(QStringLiteral("qrc:/bookings.qml")));
        std::unique_ptr<QObject> bookings(component.create(engine->contextForObject(form.get())));
        QVERIFY2(bookings, qPrintable(component.errorString()));
        qobject_cast<QQuickItem*>(bookings.get())->setParentItem(window->contentItem());
        QTRY_VERIFY(itemWith("objectName", QStringLiteral("pullIndicator")) == nullptr); // hidden at rest
        // init() has already loaded the bookings once, so reloads are counted from here and not
        // from zero.
        const qsizetype before = server->requestsTo("GetReservations").size();

        // From y = 120 the long pull ends at 360 and the short one at 160, both inside the window.
        QPoint at(180, 120);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        bool indicatorSeen = false;
        // Small moves 16 ms apart let the list recognise a drag, which a single jump might not.
        // The indicator is looked for after each move because it is hidden again once the pull is
        // over.
        for (int step = 0; step < distance / 10; ++step) {
            at.ry() += 10;
            QTest::mouseMove(window.get(), at, 16);
            indicatorSeen = indicatorSeen || itemWith("objectName", QStringLiteral("pullIndicator"));
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 16);
        QVERIFY(indicatorSeen); // the pull shows, however short
        if (reloads)
            QVERIFY(test::waitUntil([&] { return server->requestsTo("GetReservations").size() == before + reloads; }));
        else
            QTest::qWait(50); // the answer a reload would bring
        // Compared exactly, so a pull that reloads twice fails just as one that does not reload.
        QCOMPARE(server->requestsTo("GetReservations").size(), before + reloads);
        QVERIFY(test::waitUntil([&] { return !screen->loader().shown(); }));
        QTRY_VERIFY(itemWith("objectName", QStringLiteral("pullIndicator")) == nullptr);
    }

    // The carousel does not wrap round: the back arrow on row 0 changes neither the centre nor the
    // selection, and no second availability request goes out.
    void goingBackFromTheFirstFacilityStaysOnIt()
    {
        screen->NewReservationHandled();
        QVERIFY(settledOn(QStringLiteral("Casa club"), QStringLiteral("3"), QStringLiteral("$ 500.00")));
        tap(QStringLiteral("‹"));
        QTest::qWait(20); // a frame
        QCOMPARE(centredName(), QStringLiteral("Casa club"));
        QCOMPARE(FacilitiesDemo::selectedFacility(*screen), 3);
        QCOMPARE(server->requestsTo("GetDisponibility").size(), 1);
    }
};

QTEST_MAIN(TestFacilitiesView)
#include "tst_facilities_view.moc"
