// The helpers' views load offscreen without a QML warning and drive their models: the date
// fields read their widgets again when they change, the calendar opens on the current month,
// the location panel fades with its widget and the desktop's share sheet opens on a share.

#include "HelperDoubles.h"
#include "TestEnvironment.h"

#include "dates/CalendarController.h"
#include "dates/DatetimeInput.h"
#include "dates/DatetimeInputStandard.h"
#include "location/MapController.h"
#include "platform/ShareServiceDesktop.h"
#include "text/DisplayText.h"
#include "time/Clock.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace velmora;

namespace {

// Each test builds a small scene in a fresh engine, with its C++ models exposed as context
// properties, then drives those models and checks what they and the scene report. Warnings gather
// in one list from two sources, the Qt message handler and the engine's own signal, and the
// cleanup after each test fails it if the list is not empty. The clock is held at 15 January 2025,
// 10:30, so expected dates are constants. Models are declared before the scene's root, so the root
// is destroyed first.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// Message handler for the whole run. Everything above debug and info counts as a warning, and each
// message is passed on so it still reaches the handler that was there before.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(text);
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

class TestHelpersQml : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;

    // Builds `source` inside `frame` with the given context properties.
    std::unique_ptr<QObject> load(
        const QByteArray& frame, const QByteArray& source, const QList<std::pair<QString, QObject*>>& properties)
    {
        // The context belongs to the engine, so it outlives the returned root, which a test drops
        // before cleanup resets the engine. Properties must be set before create(), because
        // bindings look the names up while the objects are built.
        auto* context = new QQmlContext(engine.get(), engine.get());
        for (const auto& [name, object] : properties)
            context->setContextProperty(name, object);
        QQmlComponent component(engine.get());
        // The source lands inside the frame's braces, so it can be a child object or property
        // declarations on the root itself.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Velmora\n" + frame
                + " { width: 360; height: 640\n" + source + "\n}",
            QUrl(QStringLiteral("qrc:/test.qml")));
        // create() returns null on failure. The error text then goes through qWarning into
        // g_warnings, and the caller's QVERIFY(root) stops the test.
        std::unique_ptr<QObject> root(component.create(context));
        if (!root)
            qWarning().noquote() << component.errorString();
        return root;
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        g_previous = qInstallMessageHandler(collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init()
    {
        test::freshRun();
        // Set before a test constructs its models, so what they take as today is the fixed date.
        Clock::useManualTime(QDateTime(QDate(2025, 1, 15), QTime(10, 30)));
        g_warnings.clear();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        // An error may be listed twice, here and through the message handler; only an empty list
        // matters.
        connect(engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                g_warnings.append(error.toString());
        });
    }
    void cleanup()
    {
        // The engine goes first so that warnings raised during teardown are still counted. The
        // clock is restored before the check because QVERIFY2 returns from the function when it
        // fails.
        engine.reset();
        Clock::useSystemTime();
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void pickersFieldReadsItsPickersAgainOnceTheyMove()
    {
        DatetimeInput input;
        // Attached before the view loads, so a selection signalled during loading would also raise
        // the count checked below.
        QSignalSpy selected(&input, &DatetimeInput::onDateTimeSelected);
        auto root = load("Item", "DatetimeInputView { input: theInput }", { { QStringLiteral("theInput"), &input } });
        QVERIFY(root);
        QCOMPARE(input.yearPicker()->value(), 2025); // opened on today

        input.SetCustomDate(QDate(1990, 3, 15));
        WAIT_COMPARE(input.dateTimeValue(), QDate(1990, 3, 15).startOfDay());
        QCOMPARE(selected.count(), 1); // the three pickers moved, one reading
    }

    void typedFieldReadsItsInputsAgainWhenTheyChange()
    {
        DatetimeInputStandard input;
        auto root
            = load("Item", "DatetimeInputStandardView { input: theInput }", { { QStringLiteral("theInput"), &input } });
        QVERIFY(root);
        QCOMPARE(input.monthSelect()->text(), QStringLiteral("Enero"));
        QCOMPARE(input.dateTimeValue(), QDate(2025, 1, 15).startOfDay());

        // No month has 32 days, so the date turns invalid once the field has read its input again;
        // the wait allows for that reading to come later.
        input.dayInput()->setText(QStringLiteral("32"));
        WAIT_VERIFY(!input.IsValidDate());
    }

    void calendarOpensOnTheCurrentMonth()
    {
        CalendarController calendar;
        Widget target(QStringLiteral("txtDate"));
        calendar.setDateTarget(&target);
        auto root
            = load("Item", "CalendarView { calendar: theCalendar }", { { QStringLiteral("theCalendar"), &calendar } });
        QVERIFY(root);
        QCOMPARE(calendar.HeaderLabel()->text(), QStringLiteral("enero 2025"));
        // Cells count from 1: Monday is 1, Tuesday 2 and Wednesday 3, the weekday of 1 January
        // 2025.
        QCOMPARE(calendar.Day(3).text(), QStringLiteral("1")); // Wednesday, Monday first
        QStringList headers; // the labels over the columns, in the order they are drawn
        // Walks the visual tree depth first, parent before children. The std::function lets the
        // lambda call itself by name. A label that is missing, repeated or out of order makes the
        // lists differ.
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (calendar.WeekdayHeaders().contains(item->property("text").toString()))
                headers.append(item->property("text").toString());
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(qobject_cast<QQuickItem*>(root.get()));
        QCOMPARE(headers, calendar.WeekdayHeaders());
    }

    void viewsWriteThroughTheFormatter()
    {
        // The registration keeps this object's address for the rest of the process, so it must
        // outlive the function.
        static DisplayFormat format; // registered once for every engine of the run
        qmlRegisterSingletonInstance("Velmora", 1, 0, "Format", &format);
        // JavaScript months start at 0, so month 0 is January. The countdown is given in seconds:
        // 172800 + 18000 + 420 + 9 = 191229, shown as 2 d 05:07:09.
        auto root = load("Item",
            "property string when: Format.dateTime(new Date(2027, 0, 3, 10, 2))\n"
            "property string money: Format.amount(-1657)\n"
            "property string remaining: Format.countdown(2 * 86400 + 5 * 3600 + 7 * 60 + 9)\n"
            "property string monday: Format.weekdayHeaders[0]",
            {});
        QVERIFY(root);
        QCOMPARE(root->property("when").toString(), QStringLiteral("3 ene 2027, 10:02"));
        QCOMPARE(root->property("money").toString(), QStringLiteral("-$1,657.00"));
        QCOMPARE(root->property("remaining").toString(), QStringLiteral("2 d 05:07:09"));
        QCOMPARE(root->property("monday").toString(), QStringLiteral("lun"));
    }

    void locationPanelFadesWithItsWidget()
    {
        MapController map;
        auto root = load(
            "Item", "LocationPanel { anchors.fill: parent; map: theMap }", { { QStringLiteral("theMap"), &map } });
        QVERIFY(root);
        // The panel is the only object in the source, so it is the root's first child.
        auto* panel = qobject_cast<QQuickItem*>(root->children().first());
        QVERIFY(panel);
        // Both visibility checks wait, since a fade takes time to reach its end state.
        WAIT_VERIFY(!panel->isVisible());
        map.ShowMap();
        WAIT_VERIFY(panel->isVisible());
    }

    void shareSheetOpensOnAShareAndClosesOnAReadersPress()
    {
        // Turned on before the view loads, so its controls are created with accessibility active
        // even though no screen reader is running.
        QAccessible::setActive(true);
        QTemporaryDir folder;
        DesktopShareService desktop;
        desktop.setPicturesFolder(folder.path());
        // The dialog is a popup and needs a window to open in, hence ApplicationWindow instead of
        // Item.
        auto root = load("ApplicationWindow", "ShareSheet {}", { { QStringLiteral("shareSheet"), &desktop } });
        QVERIFY(root);
        QObject* dialog = nullptr;
        // The dialog's C++ class is private to Qt, so it is matched by class name.
        for (QObject* child : root->findChildren<QObject*>())
            if (child->inherits("QQuickDialog"))
                dialog = child;
        QVERIFY(dialog);
        QVERIFY(!dialog->property("opened").toBool());

        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // Empty until the callback runs, which keeps "not answered yet" apart from "answered
        // false". The callback holds a reference to it, so the test waits for the answer before
        // going on.
        std::optional<bool> started;
        desktop.Share(QStringLiteral("Tu código es ABC123"), picture, [&](bool ok, const QString&) { started = ok; });
        WAIT_VERIFY(started);
        QVERIFY(*started);
        WAIT_VERIFY(dialog->property("opened").toBool());

        // A screen reader finds its close by name, and its press closes it as a tap does.
        QQuickItem* close = nullptr;
        for (QQuickItem* item : root->findChildren<QQuickItem*>())
            if (item->inherits("QQuickAbstractButton") && item->property("text") == QStringLiteral("Cerrar"))
                close = item;
        QVERIFY(close);
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(close);
        QVERIFY(reader && reader->actionInterface());
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Cerrar"));
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // "visible" stays true until the closing transition has ended, so this waits for the
        // dialog to be gone, not merely closing.
        WAIT_VERIFY(!dialog->property("visible").toBool());
    }
};

// Supplies main() and runs the private slots in declaration order, with init() and cleanup()
// around each test. The moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestHelpersQml)
#include "tst_helpers_qml.moc"
