// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BMPOutDlg.h"
#include "CDlgPrintPage.h"
#include "CPrintPageSettings.h"
#include "FileDialogAnswer.h"
#include "MessageSink.h"
#include "PdfWords.h"
#include "PrintTestSupport.h"
#include "RunProgram.h"
#include "ScreenUtils.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"
#include "../files/ScratchFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

CPrintPageSettings Settings()
{
    CPrintPageSettings s;
    s.SetDefaults();
    s.m_nLeftMargin = 25; // read from a file, beyond the spin range
    s.m_nTopMargin = 20;
    s.m_nHeaderHeight = 1;
    s.m_nGutterWidth = 0;
    s.m_strHeaderFont = "Arial";
    s.m_strFooterFont = "Cal";
    return s;
}

// Clicks the dialog's button of that caption, as the engineer does.
void Click(QWidget& dialog, const char* caption)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8(caption)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption;
}

} // namespace

// A value beyond the range shows as it is and the first arrow in either
// direction lands on the limit; the limits hold.
TEST(CDlgPrintPageTest, SpinsStepThenClamp)
{
    const LanguageScope english{kEnglish};
    struct Case {
        CDlgPrintPage::Spin spin;
        int step;
        int shown;
        int after;
    };
    const Case cases[] = {
        {CDlgPrintPage::LeftMargin, -1, 25, 20},   {CDlgPrintPage::LeftMargin, +1, 25, 20},
        {CDlgPrintPage::TopMargin, +1, 20, 20},    {CDlgPrintPage::TopMargin, -1, 20, 19},
        {CDlgPrintPage::HeaderDistance, -1, 1, 1}, {CDlgPrintPage::HeaderDistance, +1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.spin) * 10 + c.step);
        CPrintPageSettings settings = Settings();
        CDlgPrintPage dialog(&settings);
        PageSpinBox* spin = dialog.GetSpin(c.spin);
        EXPECT_EQ(spin->value(), c.shown);
        spin->stepBy(c.step);
        EXPECT_EQ(spin->value(), c.after);
    }
}

TEST(CDlgPrintPageTest, GutterPositionFollowsTheGutterWidth)
{
    const LanguageScope english{kEnglish};
    CPrintPageSettings settings = Settings();
    CDlgPrintPage dialog(&settings);
    PageSpinBox* gutter = dialog.GetSpin(CDlgPrintPage::GutterWidth);
    EXPECT_FALSE(dialog.GetGutterPosition()->isEnabled());
    gutter->stepBy(1);
    EXPECT_EQ(gutter->value(), 1);
    EXPECT_TRUE(dialog.GetGutterPosition()->isEnabled());
    gutter->stepBy(1);
    EXPECT_TRUE(dialog.GetGutterPosition()->isEnabled());
    gutter->stepBy(-1);
    gutter->stepBy(-1);
    EXPECT_EQ(gutter->value(), 0);
    EXPECT_FALSE(dialog.GetGutterPosition()->isEnabled());
    gutter->stepBy(-1);
    EXPECT_EQ(gutter->value(), 0);
}

// Cancel after changes leaves every field; OK writes the shown values,
// a margin out of range unchanged when its arrows were not used.
TEST(CDlgPrintPageTest, CancelKeepsTheSettingsOkWritesThem)
{
    const LanguageScope english{kEnglish};
    CPrintPageSettings settings = Settings();
    const CPrintPageSettings before = settings;
    {
        CDlgPrintPage dialog(&settings);
        dialog.show();
        dialog.GetSpin(CDlgPrintPage::TopMargin)->stepBy(-1);
        dialog.GetSpin(CDlgPrintPage::GutterWidth)->stepBy(1);
        dialog.GetHeaderFont()->setCurrentIndex(0);
        ClickShownButton(dialog, QStringLiteral("Cancel"));
    }
    EXPECT_EQ(settings.m_nTopMargin, before.m_nTopMargin);
    EXPECT_EQ(settings.m_nGutterWidth, before.m_nGutterWidth);
    EXPECT_EQ(settings.m_strHeaderFont, before.m_strHeaderFont);

    CDlgPrintPage dialog(&settings);
    dialog.show();
    dialog.GetSpin(CDlgPrintPage::TopMargin)->stepBy(-1);
    dialog.GetSpin(CDlgPrintPage::GutterWidth)->stepBy(1);
    ClickShownButton(dialog, QStringLiteral("OK"));
    EXPECT_EQ(settings.m_nTopMargin, 19);
    EXPECT_EQ(settings.m_nGutterWidth, 1);
    EXPECT_EQ(settings.m_nLeftMargin, 25);
    EXPECT_EQ(settings.m_nBottomMargin, before.m_nBottomMargin);
    EXPECT_EQ(settings.m_strHeader, before.m_strHeader);
    EXPECT_EQ(settings.m_strHeaderFont, "Arial");
    EXPECT_EQ(settings.m_strFooterFont, "Calibri"); // the first item the stored name begins
}

// A font of the other language's list stays selected and is stored again.
TEST(CDlgPrintPageTest, FontOfTheOtherLanguageIsKept)
{
    const LanguageScope english{kEnglish};
    CPrintPageSettings settings = Settings();
    settings.m_strHeaderFont = "宋体";
    CDlgPrintPage dialog(&settings);
    dialog.show();
    EXPECT_EQ(dialog.GetHeaderFont()->currentText(), QStringLiteral("宋体"));
    ClickShownButton(dialog, QStringLiteral("OK"));
    EXPECT_EQ(settings.m_strHeaderFont, "宋体");
}

// The header and footer fields take as much text as the stored settings
// hold whole, 259 bytes: 259 Latin letters, 86 Chinese characters (three
// bytes each); what is typed beyond that is not taken, and OK stores the
// text the field shows.
TEST(CDlgPrintPageTest, BandTextsTakeWhatTheSettingsStoreWhole)
{
    const LanguageScope english{kEnglish};
    struct Case {
        const char* name;
        QString typed;
        int kept;
    };
    const Case cases[] = {
        {"Latin", QString(300, QLatin1Char('a')), 259},
        {"Chinese", QString(100, QChar(0x68C0)), 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintPageSettings settings = Settings();
        CDlgPrintPage dialog(&settings);
        dialog.show();
        for (QLineEdit* field : {dialog.GetHeaderText(), dialog.GetFooterText()}) {
            field->setFocus();
            field->selectAll();
            // Latin letters from the keyboard, Chinese from the input
            // method, a character at a time.
            for (const QChar ch : c.typed) {
                if (ch.unicode() < 0x80) {
                    QTest::keyClick(field, ch.toLatin1());
                } else {
                    QInputMethodEvent event;
                    event.setCommitString(QString(ch));
                    QCoreApplication::sendEvent(field, &event);
                }
            }
            EXPECT_EQ(field->text(), c.typed.left(c.kept));
        }
        ClickShownButton(dialog, QStringLiteral("OK"));
        EXPECT_EQ(settings.m_strFooter, c.typed.left(c.kept).toStdString());
        EXPECT_EQ(settings.m_strHeader, c.typed.left(c.kept).toStdString());
    }
}

// The size edits open with 800 x 600; a rejected entry is reported and the
// last accepted value comes back.
TEST(BMPOutDlgTest, SizeCheck)
{
    const LanguageScope english{kEnglish};
    RecordingMessageSink sink;
    BMPOutDlg dialog;
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "800");
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "600");
    EXPECT_FALSE(dialog.GetWidthEdit()->isVisibleTo(&dialog));
    dialog.GetWidthEdit()->setText("0");
    EXPECT_FALSE(dialog.CheckSize());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Width error: \"0\" is not a whole number of pixels of 1 or more.");
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "1024");
    dialog.GetWidthEdit()->setText("640");
    dialog.GetHeightEdit()->setText("x");
    EXPECT_FALSE(dialog.CheckSize());
    EXPECT_EQ(sink.messages().back().text, "Height error: \"x\" is not a whole number of pixels of 1 or more.");
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "640");
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "768");
    dialog.GetHeightEdit()->setText("480");
    EXPECT_TRUE(dialog.CheckSize());
    EXPECT_EQ(dialog.GetPictureWidth(), 640);
    EXPECT_EQ(dialog.GetPictureHeight(), 480);
}

// BMP and EMF through the buttons and their save dialogs: each starts in
// the open record's folder with the program's name proposed; a typed name
// keeps every character and takes the type's extension ("pic 1.5m" was
// written with no extension, "p.png" as "p.emf"); the show question names
// the file written.
TEST(BMPOutDlgTest, FileOutputs)
{
    const LanguageScope english{kEnglish};
    scratch::ScratchFolder folder;
    const QString where = QString::fromStdString(folder.path());
    QStringList revealed;
    const RevealFunction previous = SetRevealFunction([&revealed](const QString& p) { revealed << p; });
    RecordingMessageSink sink;
    BMPOutDlg dialog;
    dialog.SetRecordFolder(where);
    dialog.show();
    dialog.SetPicture([](QPainter& p, int w, int h) { p.fillRect(0, 0, w / 2, h, Qt::blue); });
    QString typed;
    FileDialogAnswer answer([&typed](FileDialogs::Request&) { return typed; });

    typed = where + "/pic 1.5m";
    const QString bmpPath = typed + ".bmp";
    sink.pushAnswer(MsgBox::IDOK);
    Click(dialog, "BMP");
    ASSERT_EQ(answer.asked.size(), 1u);
    EXPECT_EQ(answer.asked[0].folder, where);
    EXPECT_EQ(answer.asked[0].name, QStringLiteral("High Strain Graphics.bmp"));
    const QImage bmp(bmpPath);
    ASSERT_EQ(bmp.size(), QSize(800, 600));
    EXPECT_EQ(bmp.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(bmp.pixelColor(700, 10), QColor(Qt::white));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Do you want to show the picture in its folder?");
    EXPECT_EQ(revealed, QStringList{bmpPath});

    typed = where + "/p.png";
    const QString emfPath = typed + ".emf";
    revealed.clear();
    sink.clear();
    Click(dialog, "EMF");
    ASSERT_EQ(answer.asked.size(), 2u);
    EXPECT_EQ(answer.asked[1].name, QStringLiteral("High Strain Graphics.emf"));
    EXPECT_GT(std::filesystem::file_size(emfPath.toStdString()), 100u);
    EXPECT_FALSE(QFile::exists(where + "/p.emf"));
    EXPECT_EQ(sink.count(), 1u);
    EXPECT_EQ(revealed, QStringList{emfPath});

    // An EMF extension typed in another case is the type's: the file is
    // written as named, the file the dialog cleared for replacing, and
    // another picture whose name differs in the extension's case stays.
    typed = where + "/q.Emf";
    {
        QFile other(where + "/q.emf");
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("keep");
    }
    revealed.clear();
    sink.clear();
    Click(dialog, "EMF");
    EXPECT_GT(std::filesystem::file_size(typed.toStdString()), 100u);
    EXPECT_EQ(std::filesystem::file_size((where + "/q.emf").toStdString()), 4u);
    EXPECT_EQ(revealed, QStringList{typed});
    SetRevealFunction(previous);
}

// A picture that cannot be written (its folder is gone) is reported as an
// error under an error caption, naming the file and the reason, for BMP and
// EMF alike, in both languages; nothing offers to show the file.
TEST(BMPOutDlgTest, UnwritablePictureSaysSo)
{
    struct Case {
        int language;
        bool emf;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {kEnglish, false, "Cannot write /nonexistent-folder/p.bmp: the folder /nonexistent-folder does not exist.",
         "ERROR"},
        {kEnglish, true, "Cannot write /nonexistent-folder/p.emf: the folder /nonexistent-folder does not exist.",
         "ERROR"},
        {kChinese, false, "无法写入 /nonexistent-folder/p.bmp：文件夹 /nonexistent-folder 不存在。", "错误"},
        {kChinese, true, "无法写入 /nonexistent-folder/p.emf：文件夹 /nonexistent-folder 不存在。", "错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LanguageScope language{c.language};
        QStringList revealed;
        const RevealFunction previous = SetRevealFunction([&revealed](const QString& p) { revealed << p; });
        RecordingMessageSink sink;
        BMPOutDlg dialog;
        dialog.SetPicture([](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, Qt::blue); });
        const QString path = QStringLiteral("/nonexistent-folder/p.") + (c.emf ? "emf" : "bmp");
        FileDialogAnswer answer(path);
        dialog.show();
        const bool english = c.language == kEnglish;
        Click(dialog, c.emf ? (english ? "EMF" : "EMF文件") : (english ? "BMP" : "BMP文件"));
        ASSERT_GE(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.text);
        EXPECT_EQ(sink.messages()[0].caption, c.caption);
        EXPECT_EQ(sink.messages()[0].type & MsgBox::MB_ICONMASK, MsgBox::MB_ICONERROR);
        EXPECT_EQ(sink.count(), 1u);
        EXPECT_TRUE(revealed.isEmpty());
        SetRevealFunction(previous);
    }
}

// Printing puts the picture on one page inside 10 % margins of the
// printable area.
TEST(BMPOutDlgTest, PrintsThePictureOnOnePage)
{
    const LanguageScope english{kEnglish};
    scratch::ScratchFolder folder;
    const QString pdf = QString::fromStdString(folder / "picture.pdf");
    BMPOutDlg dialog;
    dialog.SetPicture([](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, Qt::black); });
    dialog.SetPrintDialogStep([pdf] { return std::make_unique<ScriptedPrintDialog>(true, pdf); });
    dialog.show();
    Click(dialog, "Print");
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf));
    const std::string pdftoppm = FindProgram("pdftoppm");
    ASSERT_FALSE(pdftoppm.empty()) << kInstallOfficeTools;
    ASSERT_TRUE(RunProgram({pdftoppm, "-png", "-r", "30", pdf.toStdString(), folder / "page"}, folder / "log",
                           std::chrono::seconds(60)));
    ASSERT_FALSE(std::filesystem::exists(folder / "page-2.png"));
    const QImage page(QString::fromStdString(folder / "page-1.png"));
    ASSERT_FALSE(page.isNull());
    // Black from about 10 % to 90 % of the page's width and height (the
    // printable area lies inside the sheet's own margins).
    int left = page.width();
    int right = -1;
    int top = page.height();
    int bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixelColor(x, y).lightness() < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "nothing printed";
    EXPECT_NEAR(static_cast<double>(right - left + 1) / page.width(), 0.8, 0.1);
    EXPECT_NEAR(static_cast<double>(bottom - top + 1) / page.height(), 0.8, 0.1);
    EXPECT_NEAR((left + right) / 2.0, page.width() / 2.0, page.width() * 0.05);
}

// With the page settings the reports share, the printed picture fills the
// room inside their margins, between the header and the footer, and the
// page carries the header, the footer and its number.
TEST(BMPOutDlgTest, PrintedPictureFollowsThePageSettings)
{
    const LanguageScope english{kEnglish};
    scratch::ScratchFolder folder;
    const QString pdf = QString::fromStdString(folder / "picture.pdf");
    CPrintPageSettings settings;
    settings.SetDefaults();
    settings.m_strHeader = "PictureHeader";
    settings.m_nHeaderChecked = 1;
    settings.m_nHeaderPosition = 2;
    settings.m_nHeaderHeight = 8;
    settings.m_strFooter = "PictureFooter";
    settings.m_nFooterChecked = 1;
    settings.m_nPageNumberChecked = 1;
    settings.m_nPageNumberAlign = 1;
    settings.m_nPageNumberFormat = 3;
    settings.m_nLeftMargin = 30;
    settings.m_nRightMargin = 12;
    settings.m_nTopMargin = 15;
    settings.m_nBottomMargin = 18;
    BMPOutDlg dialog;
    dialog.SetPageSettings(&settings);
    dialog.SetPicture([](QPainter& p, int w, int h) { p.fillRect(0, 0, w, h, Qt::black); });
    dialog.SetPrintDialogStep([pdf] {
        auto step = std::make_unique<ScriptedPrintDialog>(true, pdf);
        step->orientation = QPageLayout::Portrait;
        return step;
    });
    dialog.show();
    Click(dialog, "Print");
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf));

    PdfWords words;
    ASSERT_TRUE(ReadPdfWords(pdf.toStdString(), words)) << kInstallOfficeTools;
    ASSERT_EQ(words.pages.size(), 1u);
    const auto [width, height] = words.pages[0];
    constexpr double kPointsPerMm = 72.0 / 25.4;
    const PdfWord* header = words.Find(1, "PictureHeader");
    const PdfWord* footer = words.Find(1, "PictureFooter");
    const PdfWord* number = words.Find(1, "Page");
    ASSERT_TRUE(header != nullptr && footer != nullptr && number != nullptr);
    EXPECT_NEAR(header->xMax, width - 12 * kPointsPerMm, 2.0);
    // The header's line starts its 8 mm below the paper's top edge, the
    // footer's (the number's) ends its 3 mm above the bottom edge, as a
    // Word page has them.
    EXPECT_NEAR(header->yMin, 8 * kPointsPerMm, 1.0 * kPointsPerMm);
    EXPECT_NEAR(footer->xMin, 30 * kPointsPerMm, 2.0);
    EXPECT_NEAR(height - number->yMax, 3 * kPointsPerMm, 1.5 * kPointsPerMm);

    // The black picture, at 72 dpi one pixel a point.
    const std::string pdftoppm = FindProgram("pdftoppm");
    ASSERT_FALSE(pdftoppm.empty()) << kInstallOfficeTools;
    ASSERT_TRUE(RunProgram({pdftoppm, "-png", "-r", "72", pdf.toStdString(), folder / "page"}, folder / "log",
                           std::chrono::seconds(60)));
    const QImage page(QString::fromStdString(folder / "page-1.png"));
    ASSERT_FALSE(page.isNull());
    int left = page.width();
    int right = -1;
    int top = page.height();
    int bottom = -1;
    // Rows of solid black only: the texts' strokes are no picture.
    for (int y = 0; y < page.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < page.width(); ++x)
            dark += page.pixelColor(x, y).lightness() < 60 ? 1 : 0;
        if (dark < page.width() / 2)
            continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixelColor(x, y).lightness() < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0) << "no picture printed";
    EXPECT_NEAR(left, 30 * kPointsPerMm, 2.0);
    EXPECT_NEAR(right + 1, width - 12 * kPointsPerMm, 2.0);
    EXPECT_GE(top, header->yMax);
    EXPECT_LE(bottom, footer->yMin);
    EXPECT_GT(bottom - top, height * 0.8) << "the picture fills the room";
}
