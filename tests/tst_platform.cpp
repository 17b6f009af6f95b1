// Profile files with the suite's semantics and the Windows-1250 code page.
#include "core/Cp1250.h"
#include "core/Formats.h"
#include "core/Money.h"
#include "core/ProfileFile.h"
#include "platform/ModalRunner.h"
#include "platform/QtPrompter.h"
#include "tests/support/ScriptedModalRunner.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

class TestPlatform : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Every file a test writes goes into dir_, so each run starts from an empty temporary
    // directory that QTemporaryDir removes when the test object is destroyed.
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A small form with a field and a button that accepts it.
    struct Form : QDialog {
        // Both widgets are created with the dialog as parent, so the dialog owns and deletes them.
        QLineEdit* field = new QLineEdit(this);
        QPushButton* write = new QPushButton(QStringLiteral("Zapsat"), this);
        Form() {
            // The object name is what ScriptedModalRunner reports in its unscripted list when a
            // run finds no queued action.
            setObjectName(QStringLiteral("detail"));
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(field);
            layout->addWidget(write);
            // Clicking the button ends the dialog's loop with QDialog::Accepted, which is the
            // result the runners are expected to pass back.
            connect(write, &QPushButton::clicked, this, &QDialog::accept);
        }
    };

private Q_SLOTS:
    // VAT to hundredths: the half decided on the doubles' exact values after
    // dividing by the double 0.01, so a half usually goes down, and the double
    // nearest 0.025 (a little above it) goes up.
    void vatRounding_data() {
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("vat");
        // The rows treat gross as already including VAT, so the expected VAT is gross × rate /
        // (100 + rate), e.g. 1050 × 5 / 105 = 50.
        QTest::newRow("1050 at 5 %") << 1050.0 << 5.0 << 50.0;
        QTest::newRow("1220 at 22 %") << 1220.0 << 22.0 << 220.0;
        QTest::newRow("2.625 at 5 %: VAT 0.125") << 2.625 << 5.0 << 0.12;
        QTest::newRow("105.105 at 5 %: VAT 5.005") << 105.105 << 5.0 << 5.0;
        QTest::newRow("0.525 at 5 %: VAT just above 0.025") << 0.525 << 5.0 << 0.03;
        QTest::newRow("a refund rounds alike") << -2.625 << 5.0 << -0.12;
        // 3200 × 5 / 105 = 152.38095…, which rounds down to 152.38.
        QTest::newRow("3200 at 5 %") << 3200.0 << 5.0 << 152.38;
        // 12345678.9 × 21 / 121 = 2142638.4868…, so the third decimal carries the result up to
        // .49.
        QTest::newRow("a large amount") << 12345678.9 << 21.0 << 2142638.49;
        QTest::newRow("nothing") << 0.0 << 5.0 << 0.0;
    }
    void vatRounding() {
        QFETCH(double, gross);
        QFETCH(double, rate);
        QFETCH(double, vat);
        // Both sides go through the same mask, which hides binary noise in the last place. The
        // mask rounds half up, so an unrounded 0.125 from vatOf would show as 0.13 and fail; the
        // rows still test vatOf's own rounding.
        QCOMPARE(formats::formatFloat(QStringLiteral("####0.00"), money::vatOf(gross, rate)),
                 formats::formatFloat(QStringLiteral("####0.00"), vat));
    }

    void amountsAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << QStringLiteral("800") << true << 800.0;
        QTest::newRow("point") << QStringLiteral(" 1250.5 ") << true << 1250.5;
        // An empty text is accepted as zero rather than rejected.
        QTest::newRow("empty is nothing") << QString() << true << 0.0;
        QTest::newRow("comma") << QStringLiteral("1250,5") << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
        QTest::newRow("exponent") << QStringLiteral("1e5") << false << 0.0;
    }
    void amountsAsTyped() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // The -1 start makes a successful parse that never writes its result visible; on rows that
        // must fail, the value is not checked.
        double parsed = -1;
        QCOMPARE(money::parseAmount(text, &parsed), ok);
        if (ok)
            QCOMPARE(parsed, value);
    }

    // The program's runner runs the form's own loop; the test's runner acts
    // inside the form and returns how it ended.
    void modalForms() {
        Form form;
        QtModalRunner real;
        // A zero-delay timer fires only once run() has entered the dialog's event loop, so the
        // typing and the click happen inside the modal form.
        QTimer::singleShot(0, &form, [&] {
            form.field->setText(QStringLiteral("Snídaně"));
            form.write->click();
        });
        QCOMPARE(real.run(form), int(QDialog::Accepted));
        QCOMPARE(form.field->text(), QStringLiteral("Snídaně"));

        ScriptedModalRunner scripted;
        // Each queued action is used by one run; this one checks that the form is already shown
        // when the scripted runner hands it over.
        scripted.actions.enqueue([](QDialog& d) {
            auto& f = static_cast<Form&>(d);
            QVERIFY(f.isVisible());
            f.field->setText(QStringLiteral("Oběd"));
            f.write->click();
        });
        QCOMPARE(scripted.run(form), int(QDialog::Accepted));
        QCOMPARE(form.field->text(), QStringLiteral("Oběd"));
        // After the scripted accept, the form is expected to be hidden again, just as a real modal
        // loop leaves it.
        QVERIFY(!form.isVisible());
        // The queue is now empty, so this run gets Rejected and records the form's object name.
        QCOMPARE(scripted.run(form), int(QDialog::Rejected)); // nobody scripted it
        QCOMPARE(scripted.unscripted, QStringList{QStringLiteral("detail")});
    }

    // After a form of its own has closed (the period of the list, then the
    // preview), the real boxes still show, in front, over a visible window,
    // and answer.
    void boxesAfterADialogHasClosed() {
        QMainWindow main;
        main.setWindowTitle(QStringLiteral("Hotel - účtování"));
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QtModalRunner runner;
        QtPrompter prompter;
        struct Seen {
            bool visible = false, visibleParent = false, inFront = false;
        };
        // Looks at the modal box once it is up, then answers it.
        const auto answerWhenShown = [](Seen& seen, const std::function<void(QWidget*)>& answer) {
            // The 50 ms delay lets the prompter's blocking call show its box first. seen is
            // captured by reference; it outlives the timer because the prompter call below blocks
            // until the box is answered. answer is copied, since the reference parameter ends with
            // this call.
            QTimer::singleShot(50, [&seen, answer] {
                QWidget* box = QApplication::activeModalWidget();
                // If no modal box is up yet, the flags stay false and the checks after the prompt
                // fail.
                if (!box)
                    return;
                seen.visible = box->isVisible();
                seen.visibleParent = box->parentWidget() && box->parentWidget()->window()->isVisible();
                seen.inFront = QApplication::activeWindow() == box;
                answer(box);
            });
        };
        // A second round checks that the boxes still come up in front after the first round's
        // forms and boxes have all closed.
        for (int round = 0; round < 2; ++round) {
            Form period; // parentless, as the program's forms are
            bool periodOverMain = false;
            QTimer::singleShot(0, &period, [&] {
                // The form has no parent widget, yet the runner is expected to make the main
                // window the transient parent of its native window.
                periodOverMain =
                    period.windowHandle() && period.windowHandle()->transientParent() == main.windowHandle();
                period.write->click();
            });
            QCOMPARE(runner.run(period), int(QDialog::Accepted));
            QVERIFY(periodOverMain);
            {
                // A preview dialog that is rejected at once and destroyed at the end of this
                // block, so the boxes that follow come after a dialog has just closed.
                QDialog preview;
                QTimer::singleShot(0, &preview, [&] { preview.reject(); });
                preview.exec();
            }

            Seen message;
            answerWhenShown(message, [](QWidget* box) {
                // The test expects the first button in the box's list to be the one paired with 1,
                // so showMessage returns the code tied to the clicked label.
                if (auto* b = qobject_cast<QMessageBox*>(box))
                    b->buttons().constFirst()->click();
            });
            Message m;
            m.caption = QStringLiteral("Faktura");
            m.text = QStringLiteral("Převést vybrané účty do faktury?");
            // Each button is a label paired with the code that showMessage returns when that
            // button is clicked.
            m.buttons = {{QStringLiteral("Ano"), 1}, {QStringLiteral("Zpět"), 2}};
            QCOMPARE(prompter.showMessage(m), 1);
            QVERIFY(message.visible);
            QVERIFY(message.visibleParent);
            QVERIFY(message.inFront);

            Seen input;
            answerWhenShown(input, [](QWidget* box) {
                if (auto* d = qobject_cast<QInputDialog*>(box)) {
                    d->setTextValue(QStringLiteral("26062001"));
                    d->accept();
                }
            });
            // askText yields a value only when the dialog is accepted; the empty third argument is
            // the initial text.
            QCOMPARE(prompter.askText(QStringLiteral("Účet"), QStringLiteral("Číslo účtu:"), QString()),
                     std::optional<QString>(QStringLiteral("26062001")));
            QVERIFY(input.visible);
            QVERIFY(input.visibleParent);
            QVERIFY(input.inFront);
        }
    }

    // A file Notepad saved with a byte-order mark keeps it, and stays UTF-8.
    void byteOrderMarkKeptOnWriting() {
        QFile f(path(QStringLiteral("bom.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Raw bytes: the UTF-8 byte-order mark, CRLF endings and a UTF-8 "á", written without
        // going through ProfileFile.
        f.write("\xEF\xBB\xBF[TForm1]\r\nWidth=900\r\n[TForm3]\r\nsuiEdit9_Text=Zapsáno v OR\r\n");
        f.close();
        ProfileFile profile(path(QStringLiteral("bom.ini")));
        QCOMPARE(profile.readInteger(QStringLiteral("TForm1"), QStringLiteral("Width"), 0), 900);
        // The new key is expected right after Width, inside TForm1 and before the next section
        // header.
        QVERIFY(
            profile.writeString(QStringLiteral("TForm1"), QStringLiteral("Height"), QStringLiteral("700")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The mark stays at the start and "á" keeps its two UTF-8 bytes, so the file is not
        // re-encoded to the code page on saving.
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF[TForm1]\r\nWidth=900\r\nHeight=700\r\n[TForm3]\r\n"
                                         "suiEdit9_Text=Zapsáno v OR\r\n"));
    }

    void codePageRoundTrip() {
        const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy – ŠŤÁŇ");
        const QByteArray bytes = cp1250::encode(czech);
        // One byte per character shows that every letter of the sentence, the dash included, has a
        // single-byte code in the code page.
        QCOMPARE(bytes.size(), czech.size());
        QCOMPARE(static_cast<unsigned char>(cp1250::encode(QStringLiteral("Š")).at(0)), 0x8Au);
        QCOMPARE(static_cast<unsigned char>(cp1250::encode(QStringLiteral("ž")).at(0)), 0x9Eu);
        QCOMPARE(cp1250::decode(bytes), czech);
        // A character with no code in the page encodes as a question mark.
        QCOMPARE(cp1250::encode(QStringLiteral("日")), QByteArray("?"));
    }

    void readsWithoutRegardToCase() {
        // The text holds a comment line, padding around a key and a value, mixed-case names and a
        // quoted value.
        writeWindowsFile(path(QStringLiteral("a.ini")),
                         QStringLiteral("; comment\n[mysql]\n  ip = 10.0.0.5 \nUSER=recepce\n"
                                        "[TForm3]\nsuiEdit9_Text=Zapsáno v OR u KS v Brně\n"
                                        "[Quoted]\nA=\"s mezerou \"\n"));
        ProfileFile ini(path(QStringLiteral("a.ini")));
        QVERIFY(ini.exists());
        QCOMPARE(ini.readString(QStringLiteral("MySQL"), QStringLiteral("IP"), QString()),
                 QStringLiteral("10.0.0.5"));
        QCOMPARE(ini.readString(QStringLiteral("MYSQL"), QStringLiteral("user"), QString()),
                 QStringLiteral("recepce"));
        QCOMPARE(ini.readString(QStringLiteral("tform3"), QStringLiteral("SUIEDIT9_TEXT"), QString()),
                 QStringLiteral("Zapsáno v OR u KS v Brně"));
        // The enclosing double quotes are stripped, but the space inside them is kept.
        QCOMPARE(ini.readString(QStringLiteral("Quoted"), QStringLiteral("A"), QString()),
                 QStringLiteral("s mezerou "));
        // A missing key gives the default, and so does a missing section on the next call.
        QCOMPARE(ini.readString(QStringLiteral("MySQL"), QStringLiteral("Password"), QStringLiteral("def")),
                 QStringLiteral("def"));
        QCOMPARE(ini.readString(QStringLiteral("Missing"), QStringLiteral("IP"), QStringLiteral("x")),
                 QStringLiteral("x"));
    }

    void integersThatAreNotWholeNumbersGiveTheDefault_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << QStringLiteral("3307") << 3307;
        // Surrounding spaces are trimmed before the number is read.
        QTest::newRow("padded") << QStringLiteral(" 42 ") << 42;
        QTest::newRow("negative") << QStringLiteral("-1") << -1;
        // Anything that is not a whole number fitting an int, such as a fraction, trailing
        // letters, an empty value or 99999999999, gives the caller's default of 77.
        QTest::newRow("fraction") << QStringLiteral("3306.5") << 77;
        QTest::newRow("text") << QStringLiteral("abc") << 77;
        QTest::newRow("trailing text") << QStringLiteral("12ab") << 77;
        QTest::newRow("empty") << QString() << 77;
        QTest::newRow("too big") << QStringLiteral("99999999999") << 77;
    }
    void integersThatAreNotWholeNumbersGiveTheDefault() {
        QFETCH(QString, value);
        QFETCH(int, expected);
        // Each row overwrites the same file, so no row depends on another.
        writeWindowsFile(path(QStringLiteral("i.ini")), QStringLiteral("[S]\nN=") + value + u'\n');
        // The lowercase "s" and "n" find the file's "S" and "N".
        QCOMPARE(ProfileFile(path(QStringLiteral("i.ini")))
                     .readInteger(QStringLiteral("s"), QStringLiteral("n"), 77),
                 expected);
    }

    void missingFileGivesDefaults() {
        ProfileFile ini(path(QStringLiteral("none.ini")));
        // Reading from a missing file returns defaults; exists() stays false.
        QVERIFY(!ini.exists());
        QCOMPARE(ini.readInteger(QStringLiteral("MySQL"), QStringLiteral("Port"), 3306), 3306);
    }

    void writingKeepsTheRestOfTheFile() {
        const QString p = path(QStringLiteral("w.ini"));
        writeWindowsFile(p, QStringLiteral("[MySQL]\nIP=server\n\n[Other]\nX=Žluť\n"));
        ProfileFile ini(p);
        // A key that is new to an existing section goes after that section's last key and before
        // the blank line that follows it.
        QVERIFY(ini.writeInteger(QStringLiteral("mysql"), QStringLiteral("Port"), 3310));
        // Replacing an existing key writes the name as the caller spells it, so "X=Žluť" becomes
        // "x=Kůň".
        QVERIFY(ini.writeString(QStringLiteral("other"), QStringLiteral("x"), QStringLiteral("Kůň")));
        // A section that is absent is appended at the end, after a blank line.
        QVERIFY(ini.writeInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 2));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file comes back with CRLF line endings and in code-page bytes, with the
        // untouched lines kept as they were.
        QCOMPARE(f.readAll(),
                 cp1250::encode(QStringLiteral("[MySQL]\r\nIP=server\r\nPort=3310\r\n\r\n[Other]\r\n"
                                               "x=Kůň\r\n\r\n[TForm1]\r\nTiskarna=2\r\n")));
        // A fresh object reads the written value back from disk.
        ProfileFile again(p);
        QCOMPARE(again.readInteger(QStringLiteral("MySQL"), QStringLiteral("port"), 0), 3310);
    }

    void displayMasks_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Text after the digit mask, here " Kč", is copied as it stands.
        QTest::newRow("crowns") << QStringLiteral("#####0.00 Kč") << 1234.5 << QStringLiteral("1234.50 Kč");
        // The doubles 2.675 and 1.005 lie slightly below those decimals, yet the mask still rounds
        // them up. Unlike vatOf, the mask does not decide the half on the exact binary value.
        QTest::newRow("half up") << QStringLiteral("####0.00") << 2.675 << QStringLiteral("2.68");
        QTest::newRow("half up 1.005") << QStringLiteral("####0.00") << 1.005 << QStringLiteral("1.01");
        QTest::newRow("half away from zero")
            << QStringLiteral("####0.00") << -2.675 << QStringLiteral("-2.68");
        // A negative value that rounds to zero shows no minus sign.
        QTest::newRow("tiny negative") << QStringLiteral("####0.00") << -0.004 << QStringLiteral("0.00");
        QTest::newRow("zero") << QStringLiteral("####0.00") << 0.0 << QStringLiteral("0.00");
        // Rounding 9.995 carries into a new integer digit.
        QTest::newRow("carry") << QStringLiteral("####0.00") << 9.995 << QStringLiteral("10.00");
        // The mask has five integer places, but all seven digits show, with no group separator.
        QTest::newRow("no grouping") << QStringLiteral("####0.00") << 1234567.891
                                     << QStringLiteral("1234567.89");
        QTest::newRow("count") << QStringLiteral("##0") << 3.0 << QStringLiteral("3");
        // The whole-number mask also rounds halves up, so 2.5 shows as 3.
        QTest::newRow("count half") << QStringLiteral("##0") << 2.5 << QStringLiteral("3");
    }
    void displayMasks() {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formats::formatFloat(mask, value), text);
    }

    void sqlNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The sum is 0.30000000000000004 as a double, yet the SQL text is expected to read 0.3.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << QStringLiteral("0.3");
        // Whole values carry no decimal point.
        QTest::newRow("whole") << 1500.0 << QStringLiteral("1500");
        QTest::newRow("negative") << -12.5 << QStringLiteral("-12.5");
        // Very large and very small values are written as plain decimals, never in exponent form.
        QTest::newRow("large") << 1e20 << QStringLiteral("100000000000000000000");
        QTest::newRow("small") << 1e-7 << QStringLiteral("0.0000001");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void sqlNumbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formats::sqlNumber(value), text);
    }

    // Every date and time format of the program on one moment: leading
    // zeros, the last moment of a year, midnight, and no moment at all.
    void dateFormats_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("unpadded");
        QTest::addColumn<QString>("timeOfDay");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("sqlDate");
        QTest::addColumn<QString>("sqlDateTime");
        QTest::newRow("leading zeros")
            << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)) << QStringLiteral("05.03.2024")
            << QStringLiteral("5.3.2024") << QStringLiteral("07:08:09")
            << QStringLiteral("05.03.2024  07:08:09") << QStringLiteral("2024-03-05")
            << QStringLiteral("2024-03-05 07:08:09");
        QTest::newRow("end of a year")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)) << QStringLiteral("31.12.2023")
            << QStringLiteral("31.12.2023") << QStringLiteral("23:59:58")
            << QStringLiteral("31.12.2023  23:59:58") << QStringLiteral("2023-12-31")
            << QStringLiteral("2023-12-31 23:59:58");
        // Uses 29 February of a leap year at midnight, which must show as 00:00:00.
        QTest::newRow("midnight") << QDateTime(QDate(2024, 2, 29), QTime(0, 0))
                                  << QStringLiteral("29.02.2024") << QStringLiteral("29.2.2024")
                                  << QStringLiteral("00:00:00") << QStringLiteral("29.02.2024  00:00:00")
                                  << QStringLiteral("2024-02-29") << QStringLiteral("2024-02-29 00:00:00");
        // An invalid QDateTime gives an empty string in every format.
        QTest::newRow("none") << QDateTime() << QString() << QString() << QString() << QString() << QString()
                              << QString();
    }
    void dateFormats() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, shortDate);
        QFETCH(QString, unpadded);
        QFETCH(QString, timeOfDay);
        QFETCH(QString, receipt);
        QFETCH(QString, sqlDate);
        QFETCH(QString, sqlDateTime);
        QCOMPARE(formats::shortDate(moment.date()), shortDate);
        QCOMPARE(formats::unpaddedDate(moment.date()), unpadded);
        QCOMPARE(formats::timeOfDay(moment.time()), timeOfDay);
        // The receipt form puts two spaces between the date and the time.
        QCOMPARE(formats::receiptDateTime(moment), receipt);
        QCOMPARE(formats::sqlDate(moment.date()), sqlDate);
        QCOMPARE(formats::sqlDateTime(moment), sqlDateTime);
        // What the date boxes show is read back as the same day.
        QCOMPARE(formats::parseShortDate(shortDate), moment.date());
    }

    // A date box's text that is no day reads as no date.
    void shortDatesThatAreNoDay_data() {
        QTest::addColumn<QString>("text");
        // The empty shape of a masked date box, with dots and spaces but no digits.
        QTest::newRow("empty box") << QStringLiteral("  .  .    ");
        QTest::newRow("nothing") << QString();
        QTest::newRow("no such day") << QStringLiteral("30.02.2024");
        QTest::newRow("no such month") << QStringLiteral("01.13.2024");
        // Only the dd.MM.yyyy form is read, so the SQL order and a two-digit year are both
        // rejected.
        QTest::newRow("the SQL form") << QStringLiteral("2024-03-05");
        QTest::newRow("year cut short") << QStringLiteral("05.03.24");
    }
    void shortDatesThatAreNoDay() {
        QFETCH(QString, text);
        QVERIFY(!formats::parseShortDate(text).isValid());
    }

    void firstWriteCreatesTheFile() {
        // The upper-case extension is kept as given.
        const QString p = path(QStringLiteral("new.INI"));
        ProfileFile ini(p);
        // Writing to a file that does not exist creates it.
        QVERIFY(ini.writeInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 1));
        QVERIFY(ini.exists());
        QCOMPARE(ProfileFile(p).readInteger(QStringLiteral("TForm1"), QStringLiteral("Tiskarna"), 0), 1);
    }
};

// QTEST_MAIN supplies main, which builds the application object the widget tests need and runs
// each private slot, with each _data slot feeding its rows to the slot of the same name.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
