import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The association's finances: the month, the balance, the charts of income against expenses
// and of homes up to date against in debt, the income, expense and receivable tables; over
// them the resident lists, a line's detail with its receipt, the deposits and the expense form.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: page.ui.get("lblTitle").text
            onBack: page.controller.Return()
            BarButton {
                visible: page.controller.currentSection === "Main" && page.ui.get("btnDeposit").shown
                text: "Depósitos"
                font.pixelSize: Theme.fontSmall
                onClicked: page.controller.ViewDeposit()
            }
            BarButton {
                visible: page.controller.currentSection === "Main" && page.ui.get("btnNewPurchase").shown
                text: "+ Egreso"
                font.pixelSize: Theme.fontSmall
                onClicked: page.controller.ViewNewPurchase()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            FadePanel {
                anchors.fill: parent
                widget: page.ui.get("pnlMain")
                Rectangle { anchors.fill: parent; color: Theme.background }
                // The books scroll as one list whose rows are the receivables: only the accounts
                // on screen are made. The cards above are its header; the receivables' card is
                // drawn in slices, its top in the header, a slice per account, its foot.
                ListView {
                    id: books
                    readonly property bool accountsShown: page.ui.get("pnlFinancialStatus").shown && page.ui.get("tblAccounts").shown
                    anchors.fill: parent
                    anchors.margins: Theme.spacingMedium
                    clip: true
                    // An account that scrolls out is kept and filled again with the one scrolling in.
                    reuseItems: true
                    // No current row to keep in view: the books stay where they were scrolled
                    // when the cards above grow (the charts arrive, a table unfolds).
                    currentIndex: -1
                    // A list's header grows upwards; moving along with it keeps the cards' top
                    // where it was on screen, as a page that grows downwards does.
                    property real shownOriginY: 0
                    Component.onCompleted: shownOriginY = originY
                    // The receivables' progress shows where the resident is looking: the list
                    // keeps its foot (the bar and the button) in view while the pages arrive.
                    readonly property bool followReceivables: page.ui.get("pgbReceivables").shown
                    onFollowReceivablesChanged: if (followReceivables) Qt.callLater(positionViewAtEnd)
                    onCountChanged: if (followReceivables) Qt.callLater(positionViewAtEnd)
                    onContentHeightChanged: if (followReceivables) Qt.callLater(positionViewAtEnd)
                    onOriginYChanged: {
                        contentY += originY - shownOriginY
                        shownOriginY = originY
                    }
                    model: accountsShown ? page.controller.accounts : null
                    header: ColumnLayout {
                        width: books.width
                        spacing: Theme.spacingMedium
                            Card {
                                ChoiceList {
                                    Layout.fillWidth: true
                                    label: "Mes"
                                    model: page.ui.get("dplPeriod").options
                                    currentIndex: page.ui.get("dplPeriod").index
                                    displayText: page.ui.get("lblPeriod").text
                                    onActivated: function(index) {
                                        page.ui.get("dplPeriod").index = index
                                        page.ui.get("dplPeriod").text = textAt(index)
                                        page.controller.ChangePeriod()
                                    }
                                }
                                GridLayout {
                                    columns: 2
                                    Layout.fillWidth: true
                                    Label { text: "Saldo anterior"; color: Theme.muted }
                                    PlainLabel { text: page.ui.get("txtCurrentAmount").text; color: Theme.text; Layout.alignment: Qt.AlignRight }
                                    Label { text: "Ingresos"; color: Theme.muted }
                                    PlainLabel { text: page.ui.get("txtTotalIn").text; color: Theme.success; Layout.alignment: Qt.AlignRight }
                                    Label { text: "Egresos"; color: Theme.muted }
                                    PlainLabel { text: page.ui.get("txtTotalOut").text; color: Theme.danger; Layout.alignment: Qt.AlignRight }
                                    Label { text: "Saldo final"; color: Theme.text; font.bold: true }
                                    PlainLabel { text: page.ui.get("txtBalance").text; color: Theme.text; font.bold: true; Layout.alignment: Qt.AlignRight }
                                }
                            }
                            Card {
                                visible: page.ui.get("pnlFinancialStatus").shown
                                title: "Estado financiero"
                                FinancesCharts { Layout.fillWidth: true; controller: page.controller }
                                GridLayout {
                                    columns: 2
                                    Layout.fillWidth: true
                                    Label { text: "Pagado"; color: Theme.muted }
                                    PlainLabel { text: page.ui.get("txtPayAmount").text; color: Theme.text; Layout.alignment: Qt.AlignRight }
                                    Label { text: "Por cobrar"; color: Theme.muted }
                                    PlainLabel { text: page.ui.get("txtNoPayAmount").text; color: Theme.text; Layout.alignment: Qt.AlignRight }
                                }
                            }
                            Card {
                                FinancesLines {
                                    Layout.fillWidth: true
                                    title: "Ingresos"
                                    model: page.controller.incomes
                                    header: page.ui.get("HeaderIn")
                                    total: page.ui.get("txtTotalIn").text
                                    onPicked: function(row) { page.controller.ViewDetailPayment(row, "In") }
                                }
                                FinancesLines {
                                    Layout.fillWidth: true
                                    title: "Egresos"
                                    model: page.controller.expenses
                                    header: page.ui.get("HeaderOut")
                                    total: page.ui.get("txtTotalOut").text
                                    onPicked: function(row) { page.controller.ViewDetailPayment(row, "Out") }
                                }
                            }
                        Item {
                            visible: books.accountsShown
                            Layout.fillWidth: true
                            implicitHeight: accountsHeader.y + accountsHeader.height
                            clip: true
                            Rectangle {
                                width: parent.width
                                height: parent.height + 2 * radius
                                radius: Theme.radius
                                color: Theme.surface
                                border.color: Theme.divider
                            }
                            Text {
                                id: accountsTitle
                                x: 14
                                y: 14
                                text: "Cuentas por cobrar"
                                textFormat: Text.PlainText
                                color: Theme.muted
                                font.pixelSize: Theme.fontSmall
                                font.bold: true
                                font.capitalization: Font.AllUppercase
                            }
                            EntryButton {
                                id: accountsHeader
                                x: 14
                                y: accountsTitle.y + accountsTitle.height + 6
                                width: parent.width - 28
                                text: "Cuentas"
                                font.bold: true
                            }
                        }
                    }
                    delegate: Item {
                        id: account
                        required property int index
                        // The row's copy of its widgets' looks: thousands of accounts scrolled
                        // through keep none of their widgets in the script engine.
                        required property var looks
                        readonly property string amount: looks.Amount ? looks.Amount.text : ""
                        // Kept aside for another account: hidden, from readers too.
                        property bool pooled: false
                        ListView.onPooled: pooled = true
                        ListView.onReused: pooled = false
                        visible: !pooled
                        width: books.width
                        height: line.y + line.height
                        clip: true
                        Rectangle {
                            y: -2 * radius
                            width: parent.width
                            height: parent.height + 4 * radius
                            radius: Theme.radius
                            color: Theme.surface
                            border.color: Theme.divider
                        }
                        EntryButton {
                            id: line
                            x: 14
                            y: 2
                            width: parent.width - 28
                            text: (account.looks.Account ? account.looks.Account.text : "") + (account.amount !== "" ? " — " + account.amount : "")
                            onClicked: page.controller.ViewDetailAccount(account.index)
                        }
                    }
                    footer: Item {
                        width: books.width
                        height: books.accountsShown ? fetch.y + fetch.height + 14 : 0
                        visible: books.accountsShown
                        clip: true
                        Rectangle {
                            y: -2 * radius
                            width: parent.width
                            height: parent.height + 2 * radius
                            radius: Theme.radius
                            color: Theme.surface
                            border.color: Theme.divider
                        }
                        ProgressBar {
                            id: progress
                            x: 14
                            y: 6
                            width: parent.width - 28
                            visible: page.ui.get("pgbReceivables").shown
                            value: page.ui.get("pgbReceivables").value
                            Accessible.name: "Progreso de cuentas por cobrar"
                        }
                        ActionButton {
                            id: fetch
                            x: 14
                            y: (progress.visible ? progress.y + progress.height : 0) + 6
                            width: parent.width - 28
                            text: page.ui.get("btnReceivables").text
                            enabled: page.ui.get("btnReceivables").enabled
                            onClicked: page.controller.GetReceivablesAccountsHandled()
                        }
                    }
                }
            }
            FinancesPanels {
                anchors.fill: parent
                controller: page.controller
                kind: "users"
                title: page.ui.get("lblUsersTitle").text
                widget: page.ui.get("pnlListUsers")
            }
            FinancesPanels {
                anchors.fill: parent
                controller: page.controller
                kind: "detail"
                title: page.ui.get("lblDetailTitle").text
                widget: page.ui.get("pnlDetail")
            }
            FinancesPanels {
                anchors.fill: parent
                controller: page.controller
                kind: "deposits"
                title: "Depósitos del mes"
                widget: page.ui.get("pnlDeposit")
            }
            FinancesPurchase {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlPurchase")
            }
            ImageViewer { anchors.fill: parent; viewer: page.controller.viewer; widget: page.ui.get("pnlImageViewer") }
        }
    }

    ImageCutterPanel {
        cutter: page.controller.cutter
        widget: page.ui.get("pnlCutter")
        anchors.fill: parent
        z: 60
    }
}
