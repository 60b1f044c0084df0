// The shared components as a screen reader meets them through the platform's accessibility
// interface: named by their text, label or placeholder; a press does what a tap does; a
// faded-out or covered panel exposes nothing; and the audit the self-test runs on every view
// finds each kind of fault.

#include "QmlSnippet.h"
#include "TestEnvironment.h"
#include "tours/AccessibilityAudit.h"
#include "ui/ListModel.h"
#include "ui/Widget.h"

#include <QAccessible>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

// Shows small pieces of QML in a real window and checks what a screen reader and a finger can do
// with them. Each test passes its source to show(), which puts it under a root item with a `taps`
// list; the controls' handlers add to that list. The test then finds or presses controls by
// accessible name, clicks at window points, or runs the audit, and compares the result. The
// engine, window and root item are made anew for each test and data row, while the panel widget
// and the row model live as long as the class and are reset between tests.
class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    // Declared after the engine and before the root item, so that even plain member destruction,
    // which runs in reverse, would drop the root first and the engine last.
    std::unique_ptr<QQuickWindow> window;
    // Owns the snippet's root item. The window only draws it as a child of its content item, so
    // this pointer decides when the snippet goes. It is null when the source did not load, and
    // then show() returns null and the QVERIFY around it ends the test.
    std::unique_ptr<QObject> root;
    // The C++ side of the FadePanels that name `thePanel` as their widget: show() and hide() here
    // start the fades that the tests wait for. Its state outlives a test, so init() puts it back
    // to shown.
    Widget panel { QStringLiteral("pnlPanel") };
    ListModel rows;

    // Shows `source` in a phone-sized window; `taps` lists what the controls did.
    QQuickItem* show(const QByteArray& source)
    {
        // The first argument makes this a child of the engine's root context, so a property set on
        // the root context is visible to the snippet too. The second makes the engine its owner,
        // so the context outlives the items whose bindings look names up in it.
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("thePanel"), &panel);
        context->setContextProperty(QStringLiteral("theRows"), &rows);
        // The `taps` line goes in front of the source and so lands inside the snippet's outer
        // Item, as a property of its root. That is why a handler at any depth can write plain
        // `taps`, and why taps() reads it from `root`.
        root = test::showSnippet(context, *window, "property var taps: []\n" + source);
        return qobject_cast<QQuickItem*>(root.get());
    }
    // Needs a loaded snippet, as it reads through `root`. It gives an empty list as long as no
    // handler has written to it.
    QStringList taps() const { return root->property("taps").toStringList(); }
    static QQuickItem* itemNamed(QQuickItem* under, const QString& name) { return test::itemNamed(under, name); }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first QML that imports the controls is loaded; a
        // later call would not restyle them. Once for the whole run is enough.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Normally the platform turns this on when a reader connects. Here it is forced on, so the
        // tests do not depend on one running.
        QAccessible::setActive(true);
    }
    // Qt Test calls this before every test function and again for each data row, so no row sees
    // items or taps left by the one before.
    void init()
    {
        // An earlier test may have ended with the panel hidden. A test that wants to start
        // uncovered must hide it again before it calls show().
        panel.show();
        test::openPhoneWindow(engine, window);
    }
    // Runs after each data row, also when a check failed halfway. The order counts: the items go
    // first, while the model, window and engine they use still exist, and the engine goes last.
    void cleanup()
    {
        root.reset();
        // Cleared only once the root is gone, so no list view is left reading rows while they are
        // removed.
        rows.clear();
        window.reset();
        engine.reset();
    }

    // Each row gives one control, the name a reader must hear and the role it must have. Where a
    // control has two candidate texts, the row settles which one wins.
    void everyControlIsNamedAndHasItsRole_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("button by its text") << QByteArray("ActionButton { text: \"Generar código\" }")
                                            << QStringLiteral("Generar código") << int(QAccessible::Button);
        // Both a text and an accessibleName are given, and the given name must win: the reader
        // hears \"Volver\", not the arrow sign.
        QTest::newRow("button by its given name")
            << QByteArray("ActionButton { text: \"‹\"; accessibleName: \"Volver\" }") << QStringLiteral("Volver")
            << int(QAccessible::Button);
        QTest::newRow("refresh control") << QByteArray("RefreshButton {}") << QStringLiteral("Actualizar")
                                         << int(QAccessible::Button);
        QTest::newRow("bar's way back by its given name")
            << QByteArray("HeaderBar { width: 360; title: \"Votaciones\"; backName: \"Regresar\" }")
            << QStringLiteral("Regresar") << int(QAccessible::Button);
        QTest::newRow("field by its placeholder") << QByteArray("BoundField { placeholderText: \"Código\" }")
                                                  << QStringLiteral("Código") << int(QAccessible::EditableText);
        // With a label and a placeholder both set, the label is the name; the placeholder, here a
        // sample address, serves as the name only in the row above, which has no label.
        QTest::newRow("field by its label")
            << QByteArray("BoundField { label: \"Correo electrónico\"; placeholderText: \"tu@correo\" }")
            << QStringLiteral("Correo electrónico") << int(QAccessible::EditableText);
        QTest::newRow("password field") << QByteArray(
            "BoundField { placeholderText: \"Contraseña\"; echoMode: TextInput.Password }")
                                        << QStringLiteral("Contraseña") << int(QAccessible::EditableText);
        QTest::newRow("choice by its text") << QByteArray("ChoiceButton { text: \"Personal\" }")
                                            << QStringLiteral("Personal") << int(QAccessible::RadioButton);
        QTest::newRow("switch by its label") << QByteArray("FlatSwitch { label: \"Mi casa recibe visitas\" }")
                                             << QStringLiteral("Mi casa recibe visitas") << int(QAccessible::CheckBox);
    }
    void everyControlIsNamedAndHasItsRole()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        QVERIFY(show(control));
        // Name and role must match on the same element, so a control with the right name but the
        // wrong role counts as not found.
        QAccessibleInterface* found = findAccessible(window.get(), name, QAccessible::Role(role));
        QVERIFY2(found, qPrintable(name));
        QVERIFY(!found->state().invisible);
        // The audit covers the whole window, so it also catches a faulty part inside the control
        // that the lookup by name would not notice.
        QVERIFY(auditAccessibility(window.get()).isEmpty());
    }

    // The first screen is made before a reader turns accessibility on: its password field keeps
    // its name, and a bare text field's password field is found nameless by the audit.
    void aPasswordFieldMadeBeforeTheReaderTurnsOnKeepsItsName()
    {
        // Off while the snippet is built, and on again only afterwards, so both fields go through
        // the moment when a reader arrives at a screen that already exists.
        QAccessible::setActive(false);
        QVERIFY(show("ColumnLayout { BoundField { placeholderText: \"Contraseña\"; echoMode: TextInput.Password }\n"
                     "  TextField { placeholderText: \"Repite la contraseña\"; Accessible.name: placeholderText; "
                     "echoMode: TextInput.Password } }"));
        QAccessible::setActive(true);
        QAccessibleInterface* field
            = findAccessible(window.get(), QStringLiteral("Contraseña"), QAccessible::EditableText);
        QVERIFY(field);
        QVERIFY(field->state().passwordEdit);
        const QString faults = auditAccessibility(window.get()).join(QLatin1Char('\n'));
        // The bare field does bind its name to its placeholder, yet the audit must report it with
        // an empty name. The expected text stops at `_QMLTYPE` because the engine adds a number of
        // its own after it, which can change between runs.
        QVERIFY2(faults.contains(QLatin1String("EditableText (password) \"\" (TextField_QMLTYPE")), qPrintable(faults));
        // The same list of faults must not mention BoundField at all, which shows that the audit
        // tells the two fields apart and does not simply report each password field.
        QVERIFY2(!faults.contains(QLatin1String("BoundField")), qPrintable(faults));
    }

    void aPasswordFieldSaysItIsOne()
    {
        QVERIFY(show("BoundField { placeholderText: \"Contraseña\"; echoMode: TextInput.Password }"));
        QAccessibleInterface* field = findAccessible(window.get(), QStringLiteral("Contraseña"));
        QVERIFY(field);
        QVERIFY(field->state().passwordEdit);
    }

    void aPressDoesWhatATapDoes_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // The opening half of a handler; each row closes it. For the first row the result is `taps
        // = taps.concat(["clicked"])`, which assigns a new array with the entry at the end, so the
        // order of signals is kept.
        const QByteArray log = "taps = taps.concat([";
        QTest::newRow("button") << QByteArray("ActionButton { text: \"Listo\"; onClicked: " + log + "\"clicked\"]) }")
                                << QStringLiteral("Listo") << QStringList { QStringLiteral("clicked") };
        // The press must still be reported as delivered, since the test checks the result of
        // pressAccessible() for this row too; only the list of taps has to stay empty.
        QTest::newRow("disabled button") << QByteArray(
            "ActionButton { text: \"Listo\"; enabled: false; onClicked: " + log + "\"clicked\"]) }")
                                         << QStringLiteral("Listo") << QStringList();
        QTest::newRow("switch on") << QByteArray(
            "FlatSwitch { label: \"Lector de códigos\"; onToggled: " + log + "checked ? \"on\" : \"off\"]) }")
                                   << QStringLiteral("Lector de códigos") << QStringList { QStringLiteral("on") };
        QTest::newRow("switch off") << QByteArray(
            "FlatSwitch { label: \"Luz\"; checked: true; onToggled: " + log + "checked ? \"on\" : \"off\"]) }")
                                    << QStringLiteral("Luz") << QStringList { QStringLiteral("off") };
        QTest::newRow("choice") << QByteArray(
            "ChoiceButton { text: \"Fiesta\"; onToggled: " + log + "checked ? \"picked\" : \"dropped\"]) }")
                                << QStringLiteral("Fiesta") << QStringList { QStringLiteral("picked") };
        QTest::newRow("tick box") << QByteArray(
            "TickBox { label: \"Entra Luis Mora\"; onToggled: " + log + "checked ? \"in\" : \"out\"]) }")
                                  << QStringLiteral("Entra Luis Mora") << QStringList { QStringLiteral("in") };
        // Two signals from one press, and their order is part of the check: the button is toggled
        // first and clicked second, as the expected list has it.
        QTest::newRow("checkable button")
            << QByteArray("ActionButton { text: \"09:30\"; checkable: true; onToggled: " + log
                   + "checked ? \"picked\" : \"dropped\"]); onClicked: " + log + "\"clicked\"]) }")
            << QStringLiteral("09:30") << QStringList { QStringLiteral("picked"), QStringLiteral("clicked") };
        // The effect of this press is that the list opens, so the row listens to the popup's
        // aboutToShow instead of a click on the control.
        QTest::newRow("pop-up list") << QByteArray(
            "ChoiceList { id: list; label: \"Método de pago\"; model: [\"Efectivo\"] }\n"
            "Connections { target: list.popup; function onAboutToShow() { "
            + log + "\"opened\"]) } }")
                                     << QStringLiteral("Método de pago") << QStringList { QStringLiteral("opened") };
        // The name comes from marked-up text: plainText() has to drop the font tags and turn
        // `&amp;` into `&`, so the reader hears \"Bruno (Moroso) & hijos\".
        QTest::newRow("list entry") << QByteArray("EntryButton { width: 200; accessibleName: plainText(\"Bruno <font "
                                                  "color='red'>(Moroso)</font> &amp; hijos\"); onClicked: "
            + log + "\"picked\"]) }")
                                    << QStringLiteral("Bruno (Moroso) & hijos")
                                    << QStringList { QStringLiteral("picked") };
    }
    void aPressDoesWhatATapDoes()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        QVERIFY(show(control));
        QVERIFY(pressAccessible(window.get(), name));
        QCOMPARE(taps(), expected);
    }

    void aPanelFadedOutOrCoveredExposesNothing()
    {
        // The form follows `thePanel` and is told by hand, through `covered`, when the list is
        // fully in. The list's widget is a plain QtObject with a `shown` property, so the test can
        // fade each of the two panels without touching the other.
        QVERIFY(show("FadePanel { id: form; objectName: \"form\"; anchors.fill: parent; widget: thePanel\n"
                     "  covered: list.fadedIn\n"
                     "  BoundField { placeholderText: \"Descripción o nombre de la visita\" } }\n"
                     "FadePanel { id: list; objectName: \"list\"; anchors.fill: parent; widget: listWidget\n"
                     "  property QtObject listWidget: QtObject { property bool shown: false }\n"
                     "  Rectangle { anchors.fill: parent; color: \"white\" }\n"
                     "  ActionButton { text: \"Eliminar\" } }"));
        const QString field = QStringLiteral("Descripción o nombre de la visita");
        QVERIFY(findAccessible(window.get(), field));
        QVERIFY(!findAccessible(window.get(), QStringLiteral("Eliminar")));

        // The list fades in over the form: once it is fully drawn, the form is out of reach.
        auto* list = root->findChild<QQuickItem*>(QStringLiteral("list"));
        // Written from C++ through the property system, which notifies the QML bindings just as an
        // assignment in QML would.
        list->property("listWidget").value<QObject*>()->setProperty("shown", true);
        // The fade takes time, so both halves are waited for together: the list's button in the
        // tree and the form's field out of it.
        WAIT_VERIFY(findAccessible(window.get(), QStringLiteral("Eliminar")) && !findAccessible(window.get(), field));
        QVERIFY(auditAccessibility(window.get()).isEmpty());

        // The list goes; then the form fades out too.
        list->property("listWidget").value<QObject*>()->setProperty("shown", false);
        // The form's own widget was shown all along; losing its cover must be enough to bring the
        // field back.
        WAIT_VERIFY(findAccessible(window.get(), field));
        panel.hide();
        WAIT_VERIFY(!findAccessible(window.get(), field));
    }

    // An opaque panel over the rest of a screen (a form over a list, a splash over the whole
    // screen, a form made by a Loader, a sub-form over its sibling): once fully faded in, what it
    // covers is gone from the tree and takes no taps; it comes back as the panel fades out.
    void anOpaquePanelHidesWhatItCoversFromReadersAndTaps_data()
    {
        QTest::addColumn<QByteArray>("view");
        // The covered content, the same in every row: a button that records its taps and a
        // password field. The object name lets the test find the button's place in the window.
        const QByteArray under = "ColumnLayout { anchors.fill: parent\n"
                                 "  ActionButton { objectName: \"under\"; text: \"Editar mi perfil\"; onClicked: taps "
                                 "= taps.concat([\"under\"]) }\n"
                                 "  BoundField { placeholderText: \"Contraseña\"; echoMode: TextInput.Password } }\n";
        // The panel's own control. Its name tells the test that the panel is in, and it has no
        // click handler, so it can never add to `taps`.
        const QByteArray form = "ActionButton { anchors.bottom: parent.bottom; text: \"Cerrar\" }";
        QTest::newRow("panel over the screen") << QByteArray(under
            + "FadePanel { anchors.fill: parent; z: 10; widget: thePanel\n"
              "  Rectangle { anchors.fill: parent; color: \"white\" }\n  "
            + form + " }");
        // The Loader is active only while the sheet is visible, so the opaque rectangle does not
        // exist yet when the panel is made. The cover has to be noticed although it arrives later.
        QTest::newRow("panel a Loader fills") << QByteArray(under
            + "FadePanel { id: sheet; anchors.fill: parent; z: 10; widget: thePanel\n"
              "  Loader { anchors.fill: parent; active: sheet.visible\n"
              "    sourceComponent: Rectangle { color: \"white\"; "
            + form + " } } }");
        // Here the covering panel sits inside another FadePanel, beside the Item it covers. What
        // must disappear is a sibling one level down, not the rest of the screen.
        QTest::newRow("sub-form over its sibling")
            << QByteArray("FadePanel { anchors.fill: parent\n  Item { anchors.fill: parent\n  " + under
                   + "  }\n"
                     "  FadePanel { anchors.fill: parent; widget: thePanel\n"
                     "    Rectangle { anchors.fill: parent; color: \"white\" }\n    "
                   + form + " } }");
    }
    void anOpaquePanelHidesWhatItCoversFromReadersAndTaps()
    {
        QFETCH(QByteArray, view);
        // Hidden before the snippet is made, so the view starts uncovered and the button can be
        // found and measured.
        panel.hide();
        QVERIFY(show(view));
        QQuickItem* under = itemNamed(window->contentItem(), QStringLiteral("under"));
        QVERIFY(under);
        // The middle of the button in window coordinates, taken once. Both clicks use this same
        // point, so the only difference between them is the panel.
        const QPoint tap = under->mapToScene(QPointF(under->width() / 2, under->height() / 2)).toPoint();
        WAIT_VERIFY(findAccessible(window.get(), QStringLiteral("Editar mi perfil")));

        panel.show();
        WAIT_VERIFY(findAccessible(window.get(), QStringLiteral("Cerrar"))
            && !findAccessible(window.get(), QStringLiteral("Editar mi perfil")));
        QVERIFY(!findAccessible(window.get(), QStringLiteral("Contraseña")));
        // A press on a name that is out of the tree has to fail, not reach the hidden button by
        // another way.
        QVERIFY(!pressAccessible(window.get(), QStringLiteral("Editar mi perfil")));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, tap);
        QCOMPARE(taps(), QStringList());
        QVERIFY(auditAccessibility(window.get()).isEmpty());

        panel.hide();
        WAIT_VERIFY(findAccessible(window.get(), QStringLiteral("Editar mi perfil"))
            && findAccessible(window.get(), QStringLiteral("Contraseña")));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, tap);
        // Exactly one entry: the click after the panel went. Had the earlier click been held back
        // and delivered late, there would be two.
        QCOMPARE(taps(), QStringList { QStringLiteral("under") });
    }

    // A sheet over the lower half of a form: a tap on the sheet where none of its controls is
    // stops at it; above the sheet the form takes taps as before.
    void aTapOnAnOpaqueSheetStopsAtIt()
    {
        panel.hide();
        QVERIFY(show(
            "ActionButton { anchors.fill: parent; text: \"Facebook\"; onClicked: taps = taps.concat([\"form\"]) }\n"
            "FadePanel { objectName: \"sheet\"; anchors.bottom: parent.bottom; width: parent.width; height: 230; z: 5\n"
            "  widget: thePanel\n"
            "  Rectangle { anchors.fill: parent; color: \"white\" }\n"
            "  ActionButton { text: \"Cancelar\"; onClicked: taps = taps.concat([\"sheet\"]) } }"));
        // The sheet is 230 high at the bottom of a 640 high item, so it covers y from 410 to 640
        // and this point lies in it. \"Cancelar\" stays at the sheet's top left corner, away from
        // the point.
        const QPoint onSheet(300, 600);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, onSheet);
        // With the sheet hidden the same point reaches the form. This proves that the form's
        // button is really there, so the silence later is the sheet's doing.
        QCOMPARE(taps(), QStringList { QStringLiteral("form") });
        panel.show();
        QQuickItem* sheet = itemNamed(window->contentItem(), QStringLiteral("sheet"));
        // Waits for the end of the fade, because the sheet is expected to stop taps once it is
        // fully drawn.
        WAIT_VERIFY(sheet->opacity() == 1);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, onSheet);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(300, 100));
        // Three clicks, two entries: the first, before the sheet was shown, and the third at y =
        // 100, above the sheet's edge at 410. The second left nothing, neither \"form\" nor
        // \"sheet\".
        QCOMPARE(taps(), (QStringList { QStringLiteral("form"), QStringLiteral("form") }));
    }

    // Two opaque panels stacked over a form: the form comes back only once neither covers it,
    // whichever goes first.
    void theFormComesBackOnlyWhenNoPanelCoversIt_data()
    {
        QTest::addColumn<bool>("lowerGoesFirst");
        QTest::newRow("upper panel goes first") << false;
        QTest::newRow("lower panel goes first") << true;
    }
    void theFormComesBackOnlyWhenNoPanelCoversIt()
    {
        QFETCH(bool, lowerGoesFirst);
        Widget upper(QStringLiteral("pnlUpper"));
        upper.hide();
        // Set on the root context because show() makes its own context as a child of it. It must
        // be there before show(), as the snippet's bindings look up `theUpper` while it loads.
        engine->rootContext()->setContextProperty(QStringLiteral("theUpper"), &upper);
        QVERIFY(show("ActionButton { text: \"Editar mi perfil\" }\n"
                     "FadePanel { objectName: \"lower\"; anchors.fill: parent; z: 10; widget: thePanel\n"
                     "  Rectangle { anchors.fill: parent; color: \"white\" }\n"
                     "  ActionButton { anchors.bottom: parent.bottom; text: \"Lista\" } }\n"
                     "FadePanel { objectName: \"upper\"; anchors.fill: parent; z: 20; widget: theUpper\n"
                     "  Rectangle { anchors.fill: parent; color: \"white\" }\n"
                     "  ActionButton { anchors.bottom: parent.bottom; text: \"Compartir\" } }"));
        const QString form = QStringLiteral("Editar mi perfil");
        // init() left `panel` shown and `upper` starts hidden, so the first state is the form
        // under the lower panel alone.
        WAIT_VERIFY(findAccessible(window.get(), QStringLiteral("Lista")) && !findAccessible(window.get(), form));
        upper.show();
        WAIT_VERIFY(findAccessible(window.get(), QStringLiteral("Compartir"))
            && !findAccessible(window.get(), QStringLiteral("Lista")));

        // Picks the order of leaving. With lowerGoesFirst true, `panel` hides first, `gone` is the
        // item \"lower\" and \"Compartir\" must stay in reach; with false, `upper` hides first and
        // \"Lista\" must be back.
        Widget& first = lowerGoesFirst ? static_cast<Widget&>(panel) : upper;
        Widget& second = lowerGoesFirst ? upper : static_cast<Widget&>(panel);
        QQuickItem* gone = itemNamed(window->contentItem(), QLatin1String(lowerGoesFirst ? "lower" : "upper"));
        first.hide();
        // The first panel must have faded out completely before the next two checks. Asked any
        // earlier, the missing form would prove nothing, since both panels could still be covering
        // it.
        WAIT_VERIFY(gone->opacity() == 0);
        QVERIFY(findAccessible(window.get(), lowerGoesFirst ? QStringLiteral("Compartir") : QStringLiteral("Lista")));
        QVERIFY(!findAccessible(window.get(), form));
        second.hide();
        WAIT_VERIFY(findAccessible(window.get(), form));
    }

    // Each row is a view with one kind of fault and a piece of the message the audit must give for
    // it. The pieces leave out the numbers that the engine adds to type names.
    void theAuditFindsEachFault_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unnamed field") << QByteArray("BoundField { }") << QStringLiteral("has no accessible name");
        QTest::newRow("unnamed switch") << QByteArray("FlatSwitch { }") << QStringLiteral("has no accessible name");
        // The rectangle comes later in the source, so it is drawn over the button. It is no
        // FadePanel, so nothing takes the button out of the tree and the audit has to notice the
        // cover.
        QTest::newRow("covered control") << QByteArray("ActionButton { text: \"Generar código\" }\n"
                                                       "Rectangle { anchors.fill: parent; color: \"white\" }")
                                         << QStringLiteral("\"Generar código\" (ActionButton");
        // The zero opacity is on the parent. The button's own opacity is still 1, so the audit
        // must take its ancestors into account.
        QTest::newRow("transparent control")
            << QByteArray("Item { anchors.fill: parent; opacity: 0; ActionButton { text: \"Listo\" } }")
            << QStringLiteral("is fully transparent");
        // Named and working, yet a fault: the message is recognised by the type, a plain Button in
        // place of the shared component.
        QTest::newRow("raw button") << QByteArray(
            "Button { text: \"Eliminar\"; Accessible.name: text; onClicked: taps = [1] }")
                                    << QStringLiteral("Button \"Eliminar\" (Button_QMLTYPE");
        QTest::newRow("raw list entry") << QByteArray(
            "ItemDelegate { text: \"Casa club\"; Accessible.name: text; onClicked: taps = [1] }")
                                        << QStringLiteral("ListItem \"Casa club\" (ItemDelegate_QMLTYPE");
        // The same plain button without the Accessible.name line. The audit then has to find it by
        // what is drawn, as the accessibility tree does not offer it.
        QTest::newRow("raw button as first met") << QByteArray("Button { text: \"Compartir\"; onClicked: taps = [1] }")
                                                 << QStringLiteral("\"Compartir\" is drawn but exposed to no one");
        QTest::newRow("raw pop-up list") << QByteArray("ComboBox { Accessible.name: \"Género\"; model: [\"Macho\"] }")
                                         << QStringLiteral("ComboBox \"Género\" (ComboBox_QMLTYPE_");
        // Role and name are in order here; what is missing is a press action.
        QTest::newRow("button role without a press") << QByteArray(
            "Rectangle { width: 40; height: 40; Accessible.role: Accessible.Button; Accessible.name: "
            "\"Cerrar\" }") << QStringLiteral("\"Cerrar\" (QQuickRectangle) does nothing on an accessibility press");
        // The field's content is its value, not its name, so a field that holds a number still
        // counts as unnamed.
        QTest::newRow("unnamed number entry")
            << QByteArray("TextField { text: \"20.101301\" }") << QStringLiteral("TextField");
        // The form has a role, a name and a press action, so the message looked for is about its
        // MouseArea alone: the rectangle drawn above it has no mouse handling, and clicks go
        // through to the area.
        QTest::newRow("tap target under an opaque panel")
            << QByteArray("Item { objectName: \"form\"; anchors.fill: parent; Accessible.role: Accessible.Button; "
                          "Accessible.name: \"Abrir\"\n"
                          "  Accessible.onPressAction: taps = [1]; MouseArea { anchors.fill: parent; onClicked: taps = "
                          "[1] } }\n"
                          "Rectangle { anchors.fill: parent; color: \"white\" }")
            << QStringLiteral("a tap target in form lies under a QQuickRectangle and still takes taps");
        QTest::newRow("bare tap target") << QByteArray("Label { objectName: \"tile\"; text: \"Pagos\"; MouseArea { "
                                                       "anchors.fill: parent; onClicked: taps = [1] } }")
                                         << QStringLiteral("a tap target in tile is no named control");
    }
    void theAuditFindsEachFault()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, fault);
        QVERIFY(show(view));
        const QStringList faults = auditAccessibility(window.get());
        // It is enough that the expected piece is somewhere in the list, as one view may break
        // more than one rule. On failure the whole list is printed.
        QVERIFY2(faults.join(QLatin1Char('\n')).contains(fault), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void aTapTargetInsideANamedControlOrAMereBlockerIsNoFault()
    {
        // Two areas that look like bare tap targets. The first fills an item that already has
        // role, name and press action; the second has no click handler and merely swallows taps.
        // The audit must report neither.
        QVERIFY(show("Rectangle { width: 100; height: 40; Accessible.role: Accessible.Button; Accessible.name: "
                     "\"Código activo\"; Accessible.onPressAction: taps = [1]\n"
                     "  MouseArea { anchors.fill: parent; onClicked: taps = [1] } }\n"
                     "MouseArea { y: 100; width: 100; height: 40 }"));
        QVERIFY(auditAccessibility(window.get()).isEmpty());
    }

    // A row scrolled out of a clipping list draws nothing over a control beside the list.
    void aRectangleScrolledOutOfItsViewCoversNothing()
    {
        // The rectangle spans y = 150 to 350 and so overlaps the button at y = 200, but its parent
        // clips at 100 and none of it is drawn. An audit that compared bare geometry would report
        // a cover here.
        QVERIFY(show("ActionButton { y: 200; width: 200; text: \"Abono\" }\n"
                     "Item { width: 360; height: 100; clip: true\n"
                     "  Rectangle { y: 150; width: 360; height: 200; color: \"white\" } }"));
        QVERIFY(auditAccessibility(window.get()).isEmpty());
    }

    // A list row of server text, as the notices, alerts, comment box, polls, coupons and the
    // guard's lists draw theirs: at a normal length a plain text; a 1 MB text comes cut, and a
    // tap or a press through the accessibility interface shows it whole, line limit lifted.
    // A long list's row draws from its copy of the widgets' looks, and reaches the widget itself
    // only on the tap: a row that is only seen hands the script engine none of its widgets.
    void aHugeTextInARowIsCutAndExpandsOnATapOrAPress_data()
    {
        // Two ways of expanding a text times two kinds of delegate, four rows in all. The first
        // delegate binds to the row's widget directly; the second draws from `looks` and offers
        // widgets() for fetching the row when it is needed.
        QTest::addColumn<bool>("throughAccessibility");
        QTest::addColumn<QByteArray>("delegate");
        const QByteArray widget
            = "WidgetText { required property var item; required property int index\n"
              "    objectName: \"row\" + index; width: ListView.view.width; widget: item.get(\"Content\")\n"
              "    wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }";
        const QByteArray looks
            = "Item { id: entry; required property var looks; required property int index\n"
              "    function widgets() { return ListView.view.model.itemAt(index) }\n"
              "    width: ListView.view.width; height: content.height\n"
              "    WidgetText { id: content; objectName: \"row\" + entry.index; width: parent.width\n"
              "      look: entry.looks.Content; row: entry; name: \"Content\"\n"
              "      wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight } }";
        QTest::newRow("tap, the row's widget") << false << widget;
        QTest::newRow("accessibility press, the row's widget") << true << widget;
        QTest::newRow("tap, the row's looks") << false << looks;
        QTest::newRow("accessibility press, the row's looks") << true << looks;
    }
    void aHugeTextInARowIsCutAndExpandsOnATapOrAPress()
    {
        QFETCH(bool, throughAccessibility);
        QFETCH(QByteArray, delegate);
        QString huge;
        // Appends whole sentences until the length reaches 1,048,576 characters, so the text ends
        // slightly above that. The later checks therefore compare with huge.size(), not with the
        // round number.
        while (huge.size() < 1024 * 1024)
            huge += QStringLiteral("Se solicita a los vecinos mantener limpias las áreas comunes. ");
        rows.append(0)(QStringLiteral("Content")).setText(huge);
        rows.append(1)(QStringLiteral("Content")).setText(QStringLiteral("Hola vecinos"));
        QVERIFY(show("ListView { anchors.fill: parent; spacing: 8; model: theRows\n  delegate: " + delegate + " }"));
        // The view makes its rows in its own time, so the test waits for the second one. The
        // search goes by drawn children, as delegates are not QObject children of the root.
        QTRY_VERIFY(itemNamed(window->contentItem(), QStringLiteral("row1")));
        QQuickItem* cut = itemNamed(window->contentItem(), QStringLiteral("row0"));
        QQuickItem* normal = itemNamed(window->contentItem(), QStringLiteral("row1"));
        QVERIFY(cut && normal);

        QCOMPARE(normal->property("text").toString(), QStringLiteral("Hola vecinos"));
        QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(normal);
        QCOMPARE(plain->role(), QAccessible::StaticText);
        QCOMPARE(plain->text(QAccessible::Name), QStringLiteral("Hola vecinos"));

        const QString drawn = cut->property("text").toString();
        // The kept characters plus one for the ellipsis, U+2026, that marks the cut.
        QCOMPARE(drawn.size(), Widget::kDrawnTextChars + 1);
        QVERIFY(drawn.endsWith(QChar(0x2026)));
        QVERIFY(cut->height() < 120); // three lines of the row, not the whole text
        // A cut text is exposed as a button, named by what is drawn, because a press on it now
        // does something; the short row above stays static text.
        QAccessibleInterface* button = findAccessible(window.get(), drawn, QAccessible::Button);
        QVERIFY(button);
        QVERIFY(!findAccessible(window.get(), drawn, QAccessible::StaticText)); // named once, as the button
        QVERIFY(auditAccessibility(window.get()).isEmpty());

        if (throughAccessibility)
            QVERIFY(pressAccessible(window.get(), drawn, QAccessible::Button));
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, cut->mapToScene(QPointF(20, 10)).toPoint());
        // The length is compared first and with retries: a mismatch prints two numbers, not two
        // texts of a megabyte. The text itself is compared only once the length is right.
        QTRY_COMPARE(cut->property("text").toString().size(), huge.size());
        QCOMPARE(cut->property("text").toString(), huge);
        // The new height follows only when the text has been laid out again, so it is waited for
        // separately.
        QTRY_VERIFY(cut->height() > 1000); // every line of it
        QVERIFY(!findAccessible(window.get(), drawn, QAccessible::Button));
        // Once expanded, the item is no longer a button under the cut name, and its accessible
        // name is the entire text.
        QCOMPARE(QAccessible::queryAccessibleInterface(cut)->text(QAccessible::Name), huge);
        QVERIFY(auditAccessibility(window.get()).isEmpty());
        QCOMPARE(normal->property("text").toString(), QStringLiteral("Hola vecinos"));
        if (delegate.contains("looks")) {
            // qjsEngine() returns null for an object that no script engine has taken hold of. Row
            // 1 was drawn but never tapped, so neither the row nor its widget may have been handed
            // over. Row 0 is left out, since expanding it reaches its widget, and so is the first
            // delegate, which fetches the widget just to draw.
            QVERIFY(!qjsEngine(&rows.item(1)));
            QVERIFY(!qjsEngine(&rows.item(1)(QStringLiteral("Content"))));
        }
    }
};

// Supplies main(), which makes the application object and runs the private slots. The moc output
// is included below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
