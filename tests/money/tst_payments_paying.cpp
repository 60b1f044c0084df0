// Paying on the payments screen: the receipt through the cropper (whole unless the user moves
// the frame; a cancel or the back key keeps the one taken before) and its upload on the wire,
// the web payment page's address, the partial payment, a payment's history with the receipts
// it opens, the status update; and the reminders with their form.

#include "PaymentsFixture.h"
#include "TestDoubles.h"

#include "money/records/PaymentRules.h"

#include <QUrlQuery>

using namespace velmora;
using test::envelope;

namespace {

// Each test scripts the server's answer for an endpoint, calls the screen's handler as a tap
// would, waits with answered() until that endpoint has been asked a given number of times, then
// checks the captured request and the screen. The counts run over the whole test: opening the
// screen accounts for the first GetAllDetailPayments, so a second one means that the statement was
// reloaded. A reply has to be scripted before the call that sends the request. Amounts, dates and
// pictures are built by the helpers here, so expected values can be derived from the same data.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The statement most tests open. Index 0 is December with charges 1 and 2 (1500 + 320 = 1820),
// index 1 is November with charge 3 (1500), together 3320. The tests address charges by these
// month and row positions, so reordering or adding entries here changes what their indices select.
PaymentData twoMonths()
{
    PaymentUser december = test::aCharge(1, S("NoPay"), 12, 2026, 1500, 7);
    december.DiscountsPayment = { { 2, 10, S("Porcentaje") } };
    december.DiscountsPayment.setPresent(true);
    return test::aStatement(
        { test::aMonth(12, 2026, { december, test::aCharge(2, S("Reject"), 12, 2026, 320, 8) }, 1820),
            test::aMonth(11, 2026, { test::aCharge(3, S("NoPay"), 11, 2026, 1500, 7) }, 1500) },
        3320, 3);
}

// A receipt whose left half is white and right half grey: a cut of either half shows.
QImage twoHalves(QSize size)
{
    // QImage equality also compares the format, so this has to be the same RGB32 that
    // sentPicture() converts to; otherwise equal pixels would still compare as different.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The grey starts at half the width: for a 400 wide picture, columns 0 to 199 stay white and
    // 200 to 399 turn grey. The halves differ, so a crop that keeps the wrong side cannot pass for
    // the right one.
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0x90, 0x90, 0x90));
    return picture;
}

// Decodes the named multipart field strictly as PNG, so a picture sent in another encoding comes
// out null. A missing field gives a null picture as well, which fails a comparison with a real
// receipt instead of crashing the test.
QImage sentPicture(const test::CapturedRequest& request, const QString& field)
{
    const auto file = request.part(field);
    return file ? QImage::fromData(file->value, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
}

// The list travels as JSON text inside a string entry of the envelope, not as a nested array.
// Presence is set whatever the list holds, so an empty list is still marked as present, which is a
// different answer from an envelope that lacks the entry.
QByteArray listAnswer(const QString& entry, const QList<PaymentUser>& charges)
{
    JsonList<PaymentUser> list(charges);
    list.setPresent(true);
    return envelope(S("Success"), {}, { { entry, QString::fromUtf8(json::toJson(list)) } });
}

// The payment date is the same 15 November 2026 for every reminder, so the rows of a list differ
// by their day of the month and not by this date.
PaymentReminder aReminder(int id, const char* what, int dayOfMonth, const char* type = "Mensual")
{
    PaymentReminder r;
    r.Id = id;
    r.Concept = S(what);
    r.Type = S(type);
    r.DayOfMonth = dayOfMonth;
    r.PaymentDate = QDateTime(QDate(2026, 11, 15), QTime(0, 0));
    return r;
}

// The same string-in-envelope shape as listAnswer(), under the entry name the reminders use.
QByteArray remindersAnswer(const QList<PaymentReminder>& reminders)
{
    JsonList<PaymentReminder> list(reminders);
    list.setPresent(true);
    return envelope(S("Success"), {}, { { S("ListReminders"), QString::fromUtf8(json::toJson(list)) } });
}

} // namespace

// The scripted server, the recorded address opener and the scene host come from the base class;
// this class adds the camera and the steps that several tests share. Every test opens its own
// screen, and init() and cleanup() run around each data row too, so no selection or receipt passes
// from one row to the next.
class TestPaymentsPaying : public test::PaymentsTestBase {
    Q_OBJECT

    std::unique_ptr<test::CameraDouble> camera;

    // A receipt taken with the camera, in the cropper shown at half its size.
    void openCropper(PaymentsController& screen, bool partial, const QImage& receipt)
    {
        // The picture has to be in place before FromCamera(), which takes it at once: the cropper
        // is expected to be open on the very next check, without any waiting.
        camera->next = receipt;
        if (partial)
            screen.partialReceiptPhoto().FromCamera();
        else
            screen.receiptPhoto().FromCamera();
        // A failed QVERIFY returns from this helper only, not from the test that called it. The
        // test is recorded as failed but runs on, so later failures in the same test may be
        // consequences of this one.
        QVERIFY(screen.ui(S("pnlCutter")).shown());
        // At half size one displayed unit stands for two pixels of the receipt. A crop that mixed
        // up the two scales would therefore yield a picture of the wrong size, which a 1:1 display
        // would hide.
        screen.cutter().setDisplaySize(receipt.width() / 2.0, receipt.height() / 2.0);
    }

    // A receipt taken with the camera and cropped, as the frame starts, into its widget.
    void takeReceipt(
        PaymentsController& screen, bool partial, QImage receipt = test::aPhoto(Qt::darkGreen, QSize(400, 300)))
    {
        // The frame is left untouched between opening and cutting, so the widget receives the
        // whole receipt, here 400 x 300 unless the caller passes another picture.
        openCropper(screen, partial, receipt);
        screen.cutter().CutImage();
        QVERIFY(!screen.ui(S("pnlCutter")).shown());
    }

    // Uploads the form's receipt; the picture the server received (null when none arrived).
    QImage uploadedReceipt(PaymentsController& screen)
    {
        server->replyTo("UploadImagePayment", 200, envelope(S("Success")));
        screen.UploadPaymentHandled();
        // Waits for the reload that follows an accepted upload, the second load after the one made
        // by open(). The helper therefore suits a screen that has not reloaded yet; after an
        // earlier reload the count would already be reached and the wait would prove nothing.
        if (!answered(screen, "GetAllDetailPayments", 2))
            return {};
        const test::CapturedRequest* request = server->lastRequestTo("UploadImagePayment");
        return request ? sentPicture(*request, S("payment")) : QImage();
    }

    // Opens the statement with all three charges selected: both of December through the month's
    // switch, then November's one by itself. December is picked first on purpose, since the
    // checkout is expected to list November first whatever the order of selection.
    std::unique_ptr<PaymentsController> withCheckout()
    {
        auto screen = open(twoMonths());
        screen->SelectAllPaymentDetail(0, true);
        screen->SelectPaymentToCheckout(1, 0, true);
        return screen;
    }

private slots:
    void init()
    {
        setUpRun();
        // Amounts are typed and shown with the default locale's marks, so it is fixed here; on a
        // machine set to another locale "2,500" could read as two and a half.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        test::logInResident();
        camera = std::make_unique<test::CameraDouble>();
    }
    void cleanup()
    {
        // Released in the reverse order of init(): the camera double was made after the run was
        // set up, so it goes before the run is torn down.
        camera.reset();
        tearDownRun();
        // thePartialAmount() may leave a German default, and a failed check returns from the test
        // early. Restoring it here works in both cases, because cleanup() runs after failures as
        // well.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // ---- receipt upload

    void theUploadsChecks()
    {
        // The checks come in order: first a selection is demanded, then a picture. The first call
        // has neither and gets the message about the selection; the second has a charge but no
        // picture and gets the other one. The request count of 0 shows that neither attempt
        // reached the server.
        auto screen = open(twoMonths());
        screen->UploadPaymentHandled();
        QCOMPARE(screen->alert().Title, S("Registro de pago"));
        QCOMPARE(screen->alert().Content, S("Debes seleccionar un pago"));
        QCOMPARE(screen->alert().Type, 1);
        screen->SelectPaymentToCheckout(0, 0, true);
        screen->SetUploadPaymentHandled();
        QCOMPARE(screen->currentSection(), S("UploadPayment"));
        screen->UploadPaymentHandled();
        QCOMPARE(screen->alert().Content, S("Debes agregar una imagen para comprobar el pago"));
        QCOMPARE(server->requestCount("UploadImagePayment"), 0);
    }

    void aFailedPickLeavesTheReceipt()
    {
        auto screen = open(twoMonths());
        takeReceipt(*screen, false);
        const QImage before = screen->ui(S("currentImagePayment")).picture();
        // A null picture stands for a camera that returned nothing. The cropper has to stay closed
        // then, and the receipt cropped earlier remains in the form.
        camera->next = QImage();
        screen->receiptPhoto().FromCamera();
        QVERIFY(!screen->ui(S("pnlCutter")).shown());
        QCOMPARE(screen->ui(S("currentImagePayment")).picture(), before);
    }

    void theReceiptOnTheWire()
    {
        auto screen = withCheckout();
        screen->SetUploadPaymentHandled();
        takeReceipt(*screen, false);
        Widget& methods = screen->ui(S("dplMethodPaymentImage"));
        // Index and text are set together, as a choice made by the user would leave the list.
        // Option 1 is the "Depósito bancario" expected on the wire below.
        methods.setIndex(1);
        methods.setText(methods.options().at(1));
        server->replyTo("UploadImagePayment", 200, envelope(S("Success")));
        screen->UploadPaymentHandled();
        // Checked before any waiting, while the upload is still under way; the loader's text may
        // change once the answer is handled and the statement reloads.
        QCOMPARE(screen->loader().TextLoad, S("Subiendo imagen de pago"));
        // Waiting for the reload, and not just for the upload, makes sure that the success answer
        // has been handled before the alert, section and checkout are read.
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        const test::CapturedRequest* request = server->lastRequestTo("UploadImagePayment");
        QVERIFY(request);
        QCOMPARE(request->field(S("idUser")), S("42"));
        QCOMPARE(request->field(S("PropertyId")), S("5"));
        QCOMPARE(request->field(S("paymentMethod")), S("Depósito bancario"));
        // The whole records, November first as the checkout shows them.
        const PaymentData sent = twoMonths();
        // Month index 1 is November, so the expected order is charge 3, then 1 and 2. The rejected
        // charge 2 is sent along with the unpaid ones.
        JsonList<PaymentUser> expected { sent.PaymentsDetails[1].Payments[0], sent.PaymentsDetails[0].Payments[0],
            sent.PaymentsDetails[0].Payments[1] };
        expected.setPresent(true);
        QCOMPARE(request->field(S("Payments")).toUtf8(), json::toJson(expected));
        // The comparison above builds its expected text with the same serializer as the app, so a
        // change in field names or order would go unnoticed there. This literal beginning pins
        // them down, including a null description written out as null.
        QVERIFY(request->field(S("Payments"))
                    .startsWith(S("[{\"Id\":3,\"Name\":\"Cuota 3\",\"Description\":null,\"Status\":\"NoPay\"")));
        const auto file = request->part(S("payment"));
        QVERIFY(file && file->isFile());
        QCOMPARE(file->fileName, S("payment.png"));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        // The whole receipt: the frame starts on all of it.
        QCOMPARE(sentPicture(*request, S("payment")), test::aPhoto(Qt::darkGreen, QSize(400, 300)));
        // After the payment: confirmed, back on the statement, reloaded with nothing selected.
        QCOMPARE(screen->alert().Title, S("Registro de pago"));
        QCOMPARE(screen->alert().Content,
            S("Se ha registrado tu pago, el administrador realizará el proceso de validación"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->currentSection(), S("Main"));
        // The selection is dropped in the data as well as in the rows shown, so a further upload
        // cannot send the same charges again.
        QVERIFY(screen->listPaymentCheckout.isEmpty());
        QCOMPARE(screen->checkoutUpload().count(), 0);
    }

    // "Cancelar" and the back key close the cropper on the form it was opened from, and the
    // receipt taken before is the one shown and sent.
    void leavingTheCropperKeepsTheReceipt_data()
    {
        // The two flags cover both forms with both ways out, four rows in all.
        QTest::addColumn<bool>("partial");
        QTest::addColumn<bool>("backKey");
        QTest::newRow("upload form, Cancelar") << false << false;
        QTest::newRow("upload form, back key") << false << true;
        QTest::newRow("partial form, Cancelar") << true << false;
        QTest::newRow("partial form, back key") << true << true;
    }
    void leavingTheCropperKeepsTheReceipt()
    {
        QFETCH(bool, partial);
        QFETCH(bool, backKey);
        auto screen = withCheckout();
        screen->SetUploadPaymentHandled();
        // The section is read after the upload form opened and holds for the partial rows too:
        // they use the partial receipt's picker from the same place, so the cropper must return
        // there and not to a fixed section.
        const QString section = screen->currentSection();
        const QString widget = partial ? S("currentImagePaymentPartial") : S("currentImagePayment");
        // The first receipt is upright and two-toned, the abandoned one wide and plain red, so any
        // trace of the second picture in the widget or in the upload makes the comparison fail.
        const QImage first = twoHalves(QSize(300, 400));
        takeReceipt(*screen, partial, first);
        QCOMPARE(screen->ui(widget).picture(), first);

        openCropper(*screen, partial, test::aPhoto(Qt::darkRed, QSize(400, 300)));
        if (backKey)
            screen->Return();
        else
            screen->cutter().Cancel();
        QVERIFY(!screen->ui(S("pnlCutter")).shown());
        QCOMPARE(screen->currentSection(), section);
        QCOMPARE(screen->ui(widget).picture(), first);
        // The back key was used up by closing the cropper: the host recorded no scene being
        // opened.
        QVERIFY(host->opened.isEmpty());
        if (partial)
            return; // the partial form's upload has its own tests
        QCOMPARE(uploadedReceipt(*screen), first);
    }

    // A frame the user drew smaller by a corner: the block under it is what is sent.
    void theReceiptSentIsTheBlockUnderTheFrame()
    {
        auto screen = withCheckout();
        screen->SetUploadPaymentHandled();
        const QImage receipt = twoHalves(QSize(400, 300));
        openCropper(*screen, false, receipt); // shown at 200 x 150, the frame on all of it
        // The numbers fit a position measured from the picture's centre: shown at 200 x 150 it
        // runs from -100 to 100 across and from -75 to 75 in height. Moving the right-hand corner
        // to x 0 at the top leaves 100 of 200 displayed units, which is 200 of the receipt's 400
        // pixels, at the full height of 300.
        screen->cutter().dragCorner(ImageCutter::TopRight, 0, 75); // the left half
        screen->cutter().CutImage();
        QCOMPARE(screen->ui(S("currentImagePayment")).picture(), receipt.copy(0, 0, 200, 300));
        // The widget could show the cut while the whole picture is still sent, so the uploaded
        // bytes are compared separately with the same block.
        QCOMPARE(uploadedReceipt(*screen), receipt.copy(0, 0, 200, 300));
    }

    // The receipt goes with the charges it proves: after an upload the form is empty, and the
    // next charges are not sent with the last picture.
    void theReceiptGoesWithItsCharges()
    {
        auto screen = open(twoMonths());
        screen->SelectPaymentToCheckout(0, 0, true);
        screen->SetUploadPaymentHandled();
        takeReceipt(*screen, false);
        server->replyTo("UploadImagePayment", 200, envelope(S("Success")));
        screen->UploadPaymentHandled();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(server->requestCount("UploadImagePayment"), 1);
        QVERIFY(!screen->ui(S("currentImagePayment")).hasPicture());

        // The reload emptied the selection, so a charge has to be picked anew, here November's.
        // Without it the attempt below would stop at the missing selection and never reach the
        // check for the picture.
        screen->SelectPaymentToCheckout(1, 0, true);
        screen->SetUploadPaymentHandled();
        QCOMPARE(screen->currentSection(), S("UploadPayment"));
        screen->UploadPaymentHandled();
        QCOMPARE(screen->alert().Content, S("Debes agregar una imagen para comprobar el pago"));
        // Still the single upload from the first round: the second attempt was turned down before
        // anything was sent.
        QCOMPARE(server->requestCount("UploadImagePayment"), 1);
    }

    // The upload form starts without a picture each time it opens, from the checkout or from a
    // charge's detail; within the form, a refused upload keeps it (below).
    void theUploadFormStartsWithoutAPicture_data()
    {
        QTest::addColumn<bool>("fromDetail");
        QTest::newRow("from the checkout") << false;
        QTest::newRow("from a charge's detail") << true;
    }
    void theUploadFormStartsWithoutAPicture()
    {
        QFETCH(bool, fromDetail);
        auto screen = withCheckout();
        screen->SetUploadPaymentHandled();
        takeReceipt(*screen, false);
        QVERIFY(screen->ui(S("currentImagePayment")).hasPicture());
        // Leaving the form with the picture still in it is the case at stake; the selection of
        // withCheckout() remains, so the form can be opened again at once.
        screen->Return();
        QCOMPARE(screen->currentSection(), S("Main"));
        if (fromDetail) {
            // The detail has to be chosen first, because UploadCurrentHandled() takes no argument
            // and works on the charge selected last.
            screen->SelectPaymentUser(0, 0);
            screen->UploadCurrentHandled();
        } else {
            screen->SetUploadPaymentHandled();
        }
        QCOMPARE(screen->currentSection(), S("UploadPayment"));
        QVERIFY(!screen->ui(S("currentImagePayment")).hasPicture());
    }

    void refusedUploadsKeepTheCheckout_data()
    {
        // An alert type of -1 stands for no alert at all. An answer type the screen does not know
        // is expected to pass silently, yet to keep the form just like the two known refusals.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("alertType");
        QTest::newRow("Warnning") << S("Warnning") << S("No se ha subido la imágen del pago") << 1;
        QTest::newRow("Error") << S("Error") << S("Error al registrar pago") << 2;
        QTest::newRow("another type") << S("Rechazado") << QString() << -1;
    }
    void refusedUploadsKeepTheCheckout()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(int, alertType);
        auto screen = withCheckout();
        screen->SetUploadPaymentHandled();
        takeReceipt(*screen, false);
        server->replyTo("UploadImagePayment", 200, envelope(type, S("Archivo ilegible")));
        screen->UploadPaymentHandled();
        // A refusal brings no reload, so the wait is for the upload itself; waiting for a second
        // statement here would run into the timeout.
        QVERIFY(answered(*screen, "UploadImagePayment", 1));
        QCOMPARE(screen->alert().shown(), alertType >= 0);
        if (alertType >= 0) {
            QCOMPARE(screen->alert().Title, title);
            QCOMPARE(screen->alert().Content, S("Archivo ilegible"));
            QCOMPARE(screen->alert().Type, alertType);
        }
        QCOMPARE(screen->checkoutCount(), 3);
        QVERIFY(screen->ui(S("currentImagePayment")).hasPicture());
        QCOMPARE(screen->currentSection(), S("UploadPayment"));
        // Only the load from opening the screen. A reload would have replaced the selection that
        // the user needs to try again.
        QCOMPARE(server->requestCount("GetAllDetailPayments"), 1);
    }

    // ---- the web payment page

    void payingOnTheWebPage()
    {
        auto screen = open(twoMonths());
        // With nothing selected the call has no effect: no address is opened.
        screen->PayOnline();
        QVERIFY(opener->opened.isEmpty());
        screen->SelectAllPaymentDetail(0, true);
        screen->SelectPaymentToCheckout(1, 0, true);
        screen->PayOnline();
        QCOMPARE(opener->opened.size(), 1);
        const QUrl address = opener->opened.first();
        QCOMPARE(address.scheme(), S("https"));
        QCOMPARE(address.host(), S("web.test"));
        QCOMPARE(address.path(), S("/Association/UserPayment"));
        const QUrlQuery query(address);
        QCOMPARE(query.queryItems().size(), 3);
        QCOMPARE(query.queryItems().at(0).first, S("userId"));
        QCOMPARE(query.queryItemValue(S("userId")), S("42"));
        QCOMPARE(query.queryItems().at(1).first, S("PropertyId"));
        QCOMPARE(query.queryItemValue(S("PropertyId")), S("5"));
        // Base64 may contain characters that are percent-encoded in an address, such as "=" at its
        // end. The value has to be fully decoded before it is read as base64.
        const QString payData = query.queryItemValue(S("PayData"), QUrl::FullyDecoded);
        QCOMPARE(QByteArray::fromBase64(payData.toLatin1()),
            QByteArray(R"([{"IdPaymentAssociation":7,"Payment":1500,"MonthPay":11,"YearPay":2026},)"
                       R"({"IdPaymentAssociation":7,"Payment":1500,"MonthPay":12,"YearPay":2026},)"
                       R"({"IdPaymentAssociation":8,"Payment":320,"MonthPay":12,"YearPay":2026}])"));
        // Many servers read a plain "+" in a query as a space, which would damage the base64 text,
        // so it must appear percent-encoded in the address.
        QVERIFY(!address.toEncoded().contains('+'));
        QVERIFY(screen->listPaymentCheckout.isEmpty());
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
    }

    void aPageThatDoesNotOpenKeepsTheSelection()
    {
        // A base address that is not a web page makes the opener refuse, which stands for a page
        // that does not open. It is replaced after the login of init() and before PayOnline()
        // builds the address.
        AppDataConfig::Instance()->UrlWeb = QStringLiteral("javascript:");
        auto screen = open(twoMonths());
        screen->SelectAllPaymentDetail(0, true);
        test::LogCapture log;
        screen->PayOnline();
        QVERIFY(opener->opened.isEmpty());
        QVERIFY(log.contains(S("Refused to open an address outside the app")));
        // Both December charges stay selected and the statement is not reloaded: the checkout is
        // cleared only once the page has really been opened.
        QCOMPARE(screen->checkoutCount(), 2);
        QCOMPARE(server->requestCount("GetAllDetailPayments"), 1);
    }

    // ---- partial payment

    void thePartialAmount_data()
    {
        // An empty "sent" means that no request may go out, and an empty "alert" that no message
        // may appear. "doce" has both empty: text that is no number is dropped without a word.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("alert");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("nothing typed") << us << "" << QString() << "Debes escribir el monto para calcular el abono";
        QTest::newRow("zero") << us << "0" << QString() << "El abono debe ser mayor a cero";
        QTest::newRow("negative") << us << "-50" << QString() << "El abono debe ser mayor a cero";
        QTest::newRow("not a number") << us << "doce" << QString() << QString();
        QTest::newRow("decimal") << us << "1500.5"
                                 << "1500.5" << QString();
        QTest::newRow("grouped") << us << "2,500"
                                 << "2500" << QString();
        // In German the dot groups and the comma is the decimal mark, so "1.500,5" is 1500.5. The
        // wire carries a dot and no grouping whatever the locale.
        QTest::newRow("a comma decimal mark") << QLocale(QLocale::German, QLocale::Germany) << "1.500,5"
                                              << "1500.5" << QString();
    }
    void thePartialAmount()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, alert);
        // Set before the screen opens, so that everything the screen reads or formats in this row
        // uses the row's locale.
        QLocale::setDefault(locale);
        auto screen = open(twoMonths());
        screen->ViewPartialUser();
        QCOMPARE(screen->currentSection(), S("PartialUser"));
        server->replyTo("GetPartialPayments", 200, listAnswer(S("Pagos"), {}));
        screen->ui(S("txtAmountPartial")).setText(typed);
        screen->GetPartialPaymentsHandled();
        QCOMPARE(screen->alert().shown(), !alert.isEmpty());
        if (!alert.isEmpty()) {
            QCOMPARE(screen->alert().Title, S("Cálculo de abono"));
            QCOMPARE(screen->alert().Content, alert);
            QCOMPARE(screen->alert().Type, 1);
        }
        // For the rows turned down locally, the loader must not be left on, as no answer would
        // arrive to take it away.
        if (sent.isEmpty()) {
            QVERIFY(!screen->loader().shown());
            QCOMPARE(server->requestCount("GetPartialPayments"), 0);
            return;
        }
        QCOMPARE(screen->loader().TextLoad, S("Calculando pagos para liquidar"));
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        QCOMPARE(server->lastRequestTo("GetPartialPayments")->field(S("Amount")), sent);
        QCOMPARE(server->lastRequestTo("GetPartialPayments")->field(S("idUser")), S("42"));
        QCOMPARE(server->lastRequestTo("GetPartialPayments")->field(S("PropertyId")), S("5"));
    }

    void thePartialList()
    {
        auto screen = open(twoMonths());
        PaymentUser older = test::aCharge(3, S("NoPay"), 11, 2026, 1500, 7);
        // An abono of 1750.5 covers November's 1500 in full and leaves 250.5 for December, so that
        // charge comes back with the status "Partial" and the smaller amount.
        PaymentUser part = test::aCharge(1, S("Partial"), 12, 2026, 250.5, 7);
        server->replyTo("GetPartialPayments", 200, listAnswer(S("Pagos"), { older, part }));
        screen->ui(S("txtAmountPartial")).setText(S("1750.5"));
        screen->GetPartialPaymentsHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        QCOMPARE(screen->partial().count(), 2);
        ViewState& first = screen->partial().item(0);
        QCOMPARE(first(S("Period")).text(), S("Nov 2026"));
        QCOMPARE(first(S("Amount")).text(), S("$ 1,500.00"));
        QCOMPARE(first(S("Concept")).text(), S("Cuota 3"));
        // A charge covered in full gets no colour of its own, while all three texts of the partly
        // covered one take the inactive colour. That is how the rows are told apart.
        QVERIFY(!first(S("Amount")).color().isValid());
        ViewState& second = screen->partial().item(1);
        for (const char* text : { "Period", "Amount", "Concept" })
            QCOMPARE(second(S(text)).color(), PaymentColors::inactivePropertyColor);
        // A refusal keeps the list; an answer without entries empties it.
        server->replyTo("GetPartialPayments", 200, envelope(S("Error"), S("Monto mayor al adeudo")));
        screen->GetPartialPaymentsHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 2));
        QCOMPARE(screen->alert().Title, S("Cálculo de abono"));
        QCOMPARE(screen->alert().Content, S("Monto mayor al adeudo"));
        QCOMPARE(screen->listPaymentCheckoutPartial.size(), 2);
        // A success without the "Pagos" entry counts as an empty result and clears the rows,
        // unlike the refusal before it, which left both entries in place.
        server->replyTo("GetPartialPayments", 200, envelope(S("Success")));
        screen->GetPartialPaymentsHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 3));
        QCOMPARE(screen->partial().count(), 0);
    }

    void payingThePartialList()
    {
        auto screen = open(twoMonths());
        screen->ViewPartialUser();
        // No calculation has been made yet, so the list is empty and the same message as for an
        // empty checkout appears. The picture is asked for only after there is something to pay.
        screen->UploadPaymentPartialHandled();
        QCOMPARE(screen->alert().Content, S("Debes seleccionar un pago"));
        PaymentUser older = test::aCharge(3, S("NoPay"), 11, 2026, 1500, 7);
        server->replyTo("GetPartialPayments", 200, listAnswer(S("Pagos"), { older }));
        screen->ui(S("txtAmountPartial")).setText(S("1500"));
        screen->GetPartialPaymentsHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        screen->UploadPaymentPartialHandled();
        QCOMPARE(screen->alert().Content, S("Debes agregar una imagen para comprobar el abono"));
        takeReceipt(*screen, true);
        // The two forms keep their receipts in separate widgets; a receipt taken for the partial
        // payment must not turn up in the ordinary upload form.
        QVERIFY(!screen->ui(S("currentImagePayment")).hasPicture());
        server->replyTo("UploadImagePayment", 200, envelope(S("Success")));
        screen->UploadPaymentPartialHandled();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        JsonList<PaymentUser> expected { older };
        expected.setPresent(true);
        QCOMPARE(server->lastRequestTo("UploadImagePayment")->field(S("Payments")).toUtf8(), json::toJson(expected));
        // The test chose no method, so this is the value sent when the user leaves it alone.
        QCOMPARE(server->lastRequestTo("UploadImagePayment")->field(S("paymentMethod")), S("Transferencia"));
        QCOMPARE(screen->currentSection(), S("Main"));
        // The partial list stays until the next calculation.
        QCOMPARE(screen->listPaymentCheckoutPartial.size(), 1);
        // Works from the calculated list that survived the upload, without a new calculation.
        // Afterwards the rows shown are gone while the list still holds its entry, so the two must
        // not be taken for the same state.
        screen->PayOnlinePartial();
        QCOMPARE(opener->opened.size(), 1);
        const QString payData = QUrlQuery(opener->opened.first()).queryItemValue(S("PayData"), QUrl::FullyDecoded);
        QCOMPARE(QByteArray::fromBase64(payData.toLatin1()),
            QByteArray(R"([{"IdPaymentAssociation":7,"Payment":1500,"MonthPay":11,"YearPay":2026}])"));
        QCOMPARE(screen->partial().count(), 0);
        QCOMPARE(screen->listPaymentCheckoutPartial.size(), 1);
        QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
    }

    // The receipt of a partial payment belongs to that payment: the form opens without it.
    void thePartialFormStartsWithoutAReceipt()
    {
        auto screen = open(twoMonths());
        screen->ViewPartialUser();
        PaymentUser older = test::aCharge(3, S("NoPay"), 11, 2026, 1500, 7);
        server->replyTo("GetPartialPayments", 200, listAnswer(S("Pagos"), { older }));
        screen->ui(S("txtAmountPartial")).setText(S("1500"));
        screen->GetPartialPaymentsHandled();
        QVERIFY(answered(*screen, "GetPartialPayments", 1));
        takeReceipt(*screen, true);
        server->replyTo("UploadImagePayment", 200, envelope(S("Success")));
        screen->UploadPaymentPartialHandled();
        // Returning to "Main" is what shows that the accepted upload was handled; the form is then
        // opened a second time.
        QVERIFY(answered(*screen, "UploadImagePayment", 1));
        QCOMPARE(screen->currentSection(), S("Main"));
        screen->ViewPartialUser();
        QVERIFY(!screen->ui(S("currentImagePaymentPartial")).hasPicture());
        screen->UploadPaymentPartialHandled();
        QCOMPARE(screen->alert().Content, S("Debes agregar una imagen para comprobar el abono"));
        // The calculated list is still there, so the attempt gets as far as the picture check and
        // stops there, leaving the one upload made before.
        QCOMPARE(server->requestCount("UploadImagePayment"), 1);
    }

    // ---- history and status

    void aPaymentsHistory()
    {
        auto screen = open(twoMonths());
        // Month 0, row 1 is charge 2, whose id is then expected as PaymentId. The history is asked
        // for the charge selected last.
        screen->SelectPaymentUser(0, 1);
        PaymentUser entry = test::aCharge(2, S("Reject"), 3, 2024, 320);
        entry.Name = S("Agua");
        entry.Image = S("https://media.test/recibos/2.png");
        server->replyTo("GetPaymentHistory", 200, listAnswer(S("ListPayments"), { entry }));
        screen->ViewHistoryHandled();
        QCOMPARE(screen->currentSection(), S("History"));
        QVERIFY(answered(*screen, "GetPaymentHistory", 1));
        QCOMPARE(server->lastRequestTo("GetPaymentHistory")->field(S("idUser")), S("42"));
        QCOMPARE(server->lastRequestTo("GetPaymentHistory")->field(S("PaymentId")), S("2"));
        QCOMPARE(screen->history().count(), 1);
        // The row's name is put together from month, year and the payment's name: 3, 2024 and
        // "Agua".
        QCOMPARE(screen->history().item(0)(S("Name")).text(), S("3-2024 Agua"));
        screen->DownloadHistoryImage(0);
        QCOMPARE(opener->opened, QList<QUrl> { QUrl(entry.Image) });
        // Without "ListPayments" the history stays; a refusal says so.
        server->replyTo("GetPaymentHistory", 200, envelope(S("Success")));
        // A direct call repeats the request without opening the section again. The entry shown
        // earlier survives an answer that lacks the list, whereas the partial list is emptied in
        // the same situation.
        screen->GetPaymentHistory(2);
        QVERIFY(answered(*screen, "GetPaymentHistory", 2));
        QCOMPARE(screen->history().count(), 1);
        server->replyTo("GetPaymentHistory", 200, envelope(S("Error"), S("No existe")));
        screen->GetPaymentHistory(2);
        QVERIFY(answered(*screen, "GetPaymentHistory", 3));
        QCOMPARE(screen->alert().Title, S("Historial de pagos"));
        QCOMPARE(screen->alert().Type, 1);
    }

    void receiptsOpenOnlyAsWebPages_data()
    {
        // Only http and https addresses may reach the opener. The others include local files,
        // script, phone calls and app intents, and an address without a scheme is refused too, not
        // completed to a web address.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://media.test/r.png" << true;
        QTest::newRow("http") << "http://media.test/r.png" << true;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("a phone call") << "tel:5555555" << false;
        QTest::newRow("an intent") << "intent://scan/#Intent;scheme=zxing;end" << false;
        QTest::newRow("no scheme") << "media.test/r.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void receiptsOpenOnlyAsWebPages()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        auto screen = open(twoMonths());
        test::LogCapture log;
        screen->DownloadImage(address);
        QCOMPARE(opener->opened.size(), opened ? 1 : 0);
        // Each refusal is logged and each opening is not, so the two checks together rule out an
        // address that is dropped silently.
        QCOMPARE(log.contains(S("Refused to open an address outside the app")), !opened);
    }

    void aStatusUpdate()
    {
        auto screen = open(twoMonths());
        // Taken as a copy, not a reference: the statement is reloaded after the first update,
        // which may replace the records, and the charge is used again for the second one.
        const PaymentUser charge = *screen->months()[0].charges.at(0);
        server->replyTo("UpdateStatusPayment", 200, envelope(S("Success")));
        screen->UploadPayment(charge, S("Standby"));
        QCOMPARE(screen->loader().TextLoad, S("Sincronizando información"));
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        const test::CapturedRequest* request = server->lastRequestTo("UpdateStatusPayment");
        QCOMPARE(request->field(S("idUser")), S("42"));
        QCOMPARE(request->field(S("PropertyId")), S("5"));
        QCOMPARE(request->field(S("PaymentId")), S("1"));
        QCOMPARE(request->field(S("MonthPay")), S("12"));
        QCOMPARE(request->field(S("YearPay")), S("2026"));
        QCOMPARE(request->field(S("status")), S("Standby"));
        QCOMPARE(screen->alert().Content, S("Se ha registrado tu pago"));
        QCOMPARE(screen->alert().Type, 0);
        server->replyTo("UpdateStatusPayment", 200, envelope(S("Warnning"), S("Cargo cerrado")));
        screen->UploadPayment(charge, S("Standby"));
        QVERIFY(answered(*screen, "UpdateStatusPayment", 2));
        QCOMPARE(screen->alert().Title, S("Error al registrar pago"));
        QCOMPARE(screen->alert().Content, S("Cargo cerrado"));
        QCOMPARE(screen->alert().Type, 2);
        // The refused update leaves the statement as it was: the count still stands at the opening
        // load plus the reload after the first update.
        QCOMPARE(server->requestCount("GetAllDetailPayments"), 2);
    }

    // ---- reminders

    void theReminderList()
    {
        auto screen = open(twoMonths());
        // On 23 December at noon UTC.
        server->replyTo("GetReminderPayment", 200,
            remindersAnswer({ aReminder(1, "Renta", 30), aReminder(2, "Colegiatura", 1), aReminder(3, "Luz", 32) }));
        screen->ViewReminders();
        QCOMPARE(screen->currentSection(), S("Reminders"));
        QVERIFY(answered(*screen, "GetReminderPayment", 1));
        QCOMPARE(server->lastRequestTo("GetReminderPayment")->field(S("idUser")), S("42"));
        QCOMPARE(server->lastRequestTo("GetReminderPayment")->field(S("PropertyId")), S("5"));
        QCOMPARE(screen->reminders().count(), 3);
        const auto row = [&](int i, const char* name) -> Widget& { return screen->reminders().item(i)(S(name)); };
        QCOMPARE(row(0, "Payment").text(), S("Renta"));
        // From within the 23rd to the start of the 30th there are fewer than 7 full days, so 6 are
        // shown. The bar's 0.2 equals 6 / 30.
        QCOMPARE(row(0, "ReamingDays").text(), S("6 dias restantes"));
        QCOMPARE(row(0, "Bar").value(), 0.2);
        QCOMPARE(row(0, "Bar").color(), PaymentColors::StandbyPay);
        // The 1st lies 22 full days and a part of a day back. A date gone by fills the bar
        // completely and takes the unpaid colour.
        QCOMPARE(row(1, "ReamingDays").text(), S("22 dias retrasado"));
        QCOMPARE(row(1, "Bar").value(), 1.0);
        QCOMPARE(row(1, "Bar").color(), PaymentColors::NoPay);
        // December has no 32nd, so no date can be formed. The row is still listed, with 0 days, an
        // empty bar and the unpaid colour.
        QCOMPARE(row(2, "ReamingDays").text(), S("0 dias restantes"));
        QCOMPARE(row(2, "Bar").value(), 0.0);
        QCOMPARE(row(2, "Bar").color(), PaymentColors::NoPay);
        // An empty list leaves the reminders shown; a refusal says why.
        server->replyTo("GetReminderPayment", 200, remindersAnswer({}));
        screen->GetRemminders();
        QVERIFY(answered(*screen, "GetReminderPayment", 2));
        // The empty answer did not clear the rows, so a count of 3 here cannot be read as three
        // reminders in the last answer.
        QCOMPARE(screen->reminders().count(), 3);
        server->replyTo("GetReminderPayment", 200, envelope(S("Error"), S("Sin permiso")));
        screen->GetRemminders();
        QVERIFY(answered(*screen, "GetReminderPayment", 3));
        QCOMPARE(screen->alert().Title, S("Pagos"));
        QCOMPARE(screen->alert().Type, 1);
    }

    void editingAndSavingAReminder()
    {
        auto screen = open(twoMonths());
        server->replyTo("GetReminderPayment", 200, remindersAnswer({ aReminder(11, "Renta", 15, "Quincenal") }));
        screen->ViewReminders();
        QVERIFY(answered(*screen, "GetReminderPayment", 1));
        screen->EditReminderHandled(0);
        QVERIFY(screen->ui(S("pnlRemminder")).shown());
        QCOMPARE(screen->ui(S("txtConcept")).text(), S("Renta"));
        // The text is Spanish although the default locale is US English, so the date does not
        // follow the locale that governs the amounts.
        QCOMPARE(screen->ui(S("txtDateReminder")).text(), S("domingo 15 nov 2026"));
        QCOMPARE(screen->calendar().SelectedDate(), QDate(2026, 11, 15));
        // The slider's position stands for the kind of repetition: 0.5 for "Quincenal" here and
        // 0.75 for "Mensual" further down.
        QCOMPARE(screen->ui(S("sldRepetition")).value(), 0.5);
        // No day picked in the calendar during this visit.
        screen->SaveReminderHandled();
        QCOMPARE(screen->alert().Title, S("Recordatorio"));
        QCOMPARE(screen->alert().Content, S("Debes regsitrar los datos del formulario"));
        QCOMPARE(server->requestCount("SaveReminderPayment"), 0);
        // The day counts only after this sequence of opening, choosing and confirming. The date
        // that editing filled in was not enough for the first attempt to save.
        screen->calendar().Open();
        screen->calendar().Toggle(20);
        screen->calendar().SetDate();
        QVERIFY(screen->calendar().validDate());
        // Read back from the calendar instead of being written out, so the expected date follows
        // whichever month the calendar had open.
        const QDate picked = screen->calendar().SelectedDate();
        // A position that matches no kind of repetition. The date is valid by now, so the refusal
        // comes from the slider, and its text differs from the one for the missing date.
        screen->ui(S("sldRepetition")).setValue(0.6);
        screen->SaveReminderHandled();
        QCOMPARE(screen->alert().Content, S("Debes registrar los datos del formulario"));
        screen->ui(S("sldRepetition")).setValue(0.75);
        server->replyTo("SaveReminderPayment", 200, envelope(S("Success")));
        screen->SaveReminderHandled();
        // The accepted save loads the list again. Waiting for that second load ensures that the
        // form has been closed before it is checked.
        QVERIFY(answered(*screen, "GetReminderPayment", 2));
        const test::CapturedRequest* saved = server->lastRequestTo("SaveReminderPayment");
        QCOMPARE(saved->field(S("idUser")), S("42"));
        QCOMPARE(saved->field(S("PropertyId")), S("5"));
        QCOMPARE(saved->field(S("DatePayment")), picked.toString(S("yyyy-MM-dd")));
        QCOMPARE(saved->field(S("Concept")), S("Renta"));
        QCOMPARE(saved->field(S("Type")), S("Mensual"));
        // The id of the reminder opened for editing makes the save an update of that entry; a new
        // reminder sends 0 instead.
        QCOMPARE(saved->field(S("idRemminder")), S("11"));
        QVERIFY(!screen->ui(S("pnlRemminder")).shown());
        // A new reminder never overwrites the one opened last.
        screen->NewReminderHandled();
        QVERIFY(!screen->currentRemminder);
        QVERIFY(screen->ui(S("pnlRemminder")).shown());
        // Only the link to the old reminder is cut, the fields keep their contents. That is why
        // the save below succeeds with a new concept alone: the picked day and the slider at 0.75
        // still stand.
        QCOMPARE(screen->ui(S("txtConcept")).text(), S("Renta"));
        screen->ui(S("txtConcept")).setText(S("Gimnasio"));
        screen->SaveReminderHandled();
        QVERIFY(answered(*screen, "GetReminderPayment", 3));
        QCOMPARE(server->lastRequestTo("SaveReminderPayment")->field(S("idRemminder")), S("0"));
        QCOMPARE(server->lastRequestTo("SaveReminderPayment")->field(S("Concept")), S("Gimnasio"));
        // A refusal keeps the form open.
        screen->ui(S("pnlRemminder")).show();
        server->replyTo("SaveReminderPayment", 200, envelope(S("Error"), S("Fecha pasada")));
        screen->SaveReminderHandled();
        // The third request on the wire: two accepted saves and this one. The two attempts stopped
        // by the form's own checks never counted.
        QVERIFY(answered(*screen, "SaveReminderPayment", 3));
        QCOMPARE(screen->alert().Title, S("Recordatorio de pagos"));
        QCOMPARE(screen->alert().Content, S("Fecha pasada"));
        QVERIFY(screen->ui(S("pnlRemminder")).shown());
    }
};

// Supplies main() with the application object the tests run under. The generated .moc file has to
// be included after the class, because a class with Q_OBJECT declared in a source file gets its
// meta-object code from there.
QTEST_MAIN(TestPaymentsPaying)
#include "tst_payments_paying.moc"
