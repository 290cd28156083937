// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BMPOutDlg.h"

#include "AppSettings.h"
#include "CPrintFrame.h"
#include "CPrintView.h"
#include "CWordOffice.h"
#include "DeviceContext.h"
#include "FileDialogs.h"
#include "FileErrorMessage.h"
#include "TypedNumber.h"
#include "LocalPath.h"
#include "MessageSink.h"
#include "PrintPageFrame.h"
#include "ProgramUtils.h"
#include "ScreenUtils.h"

#include <optional>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cerrno>
#include <string>

namespace {

bool English()
{
    // Language 1 is English; any other value gives the Chinese texts.
    return g_UiLanguage == 1;
}

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(English() ? english : chinese);
}

// A picture file that could not be written is said with the file and the
// reason (errno of the failed step).
void ShowWriteFailure(const std::string& path)
{
    // errno is read here, so nothing that could change it may run between the failed export and
    // this call.
    ShowMessage(WriteErrorText(path, errno), English() ? "ERROR" : "错误", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
}

QString ShowQuestion()
{
    return Text("Do you want to show the picture in its folder?", "图片输出完成，是否在文件夹中显示该文件！");
}

} // namespace

BMPOutDlg::BMPOutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Text("Output Image", "图形输出"));
    // These edits are never shown, yet CheckSize reads them, so their texts (800 by 600), not the
    // member defaults, give the size of each output until code changes them through GetWidthEdit
    // or GetHeightEdit.
    m_pWidthEdit = new QLineEdit(QStringLiteral("800"), this);
    m_pHeightEdit = new QLineEdit(QStringLiteral("600"), this);
    m_pWidthEdit->hide();
    m_pHeightEdit->hide();

    auto* layout = new QGridLayout(this);
    // Each button gets the current language's text and a size that fits either language, and runs
    // its member slot on a click; Exit closes the dialog through accept.
    const auto button = [this, layout](const char* english, const char* chinese, int row, int column,
                                       void (BMPOutDlg::*action)()) {
        auto* b = new QPushButton(Text(english, chinese), this);
        b->setMinimumSize(120, 36);
        connect(b, &QPushButton::clicked, this, action);
        layout->addWidget(b, row, column);
        return b;
    };
    button("BMP", "BMP文件", 0, 0, &BMPOutDlg::OnBmp);
    button("EMF", "EMF文件", 0, 1, &BMPOutDlg::OnEmf);
    button("DOC", "DOC输出", 0, 2, &BMPOutDlg::OnDoc);
    button("Print Preview", "打印预览", 1, 0, &BMPOutDlg::OnPrintPreview);
    button("Print", "打印", 1, 1, &BMPOutDlg::OnPrint);
    button("Exit", "退出", 1, 2, &BMPOutDlg::accept);
}

bool BMPOutDlg::CheckSize()
{
    // A size is a whole number of pixels, named as typed when refused.
    const auto read = [](const QLineEdit* edit, const QString& error, int& size) {
        // Surrounding spaces are dropped, so " 640 " gives 640, while "0" or "-3" fail the test
        // below and leave size as it was.
        const QString text = edit->text().trimmed();
        const std::optional<int> typed = TypedNumber::ReadInteger(text.toStdString());
        if (typed && *typed >= 1) {
            size = *typed;
            return true;
        }
        ShowMessageBox((error + Text(": \"%1\" is not a whole number of pixels of 1 or more.",
                                     "：“%1”不是不小于1的整数像素。")
                                    .arg(text))
                           .toStdString(),
                       MsgBox::MB_OK);
        return false;
    };
    // The height is read only once the width has been accepted, so one bad entry brings one
    // message.
    const bool ok = read(m_pWidthEdit, Text("Width error", "宽度设置错误"), m_nWidth)
                    && read(m_pHeightEdit, Text("Height error", "高度设置错误"), m_nHeight);
    // Both edits are rewritten with the held values, so a refused entry is replaced by the last
    // accepted number and the next call reads a valid text.
    m_pWidthEdit->setText(QString::number(m_nWidth));
    m_pHeightEdit->setText(QString::number(m_nHeight));
    return ok;
}

void BMPOutDlg::PaintPicture(QPainter& painter, int width, int height) const
{
    // Without a painting routine nothing is drawn on the surface the export prepared.
    if (m_Paint)
        m_Paint(painter, width, height);
}

void BMPOutDlg::AfterFileOutput()
{
    if (m_pMainWindow != nullptr)
        m_pMainWindow->repaint();
}

void BMPOutDlg::AskToShow(const QString& path)
{
    // The path given must be the one actually written, since the folder shown is taken from it.
    OpenInExplorer(path, ShowQuestion());
}

QString BMPOutDlg::AskPath(const QString& extension)
{
    FileDialogs::Request request;
    request.save = true;
    // One filter for the one extension, so the dialog offers only that file type.
    request.filters = {QStringLiteral("(*.%1) (*.%1)").arg(extension)};
    request.folder = m_strRecordFolder;
    // The suggested name follows the language, e.g. "High Strain Graphics.bmp" in English.
    request.name = Text("High Strain Graphics", "高应变图形") + "." + extension;
    return FileDialogs::Run(this, request);
}

void BMPOutDlg::OnBmp()
{
    if (!CheckSize())
        return;
    const QString path = AskPath(QStringLiteral("bmp"));
    if (path.isEmpty())
        return;
    // The lambda calls PaintPicture, which reads m_Paint when drawing, so a routine set after the
    // dialog was built is still used.
    const PicturePainter paint = [this](QPainter& p, int w, int h) { PaintPicture(p, w, h); };
    // The export takes the path as local bytes, and the same bytes name the file in a failure
    // message.
    const std::string bytes = localpath::ToBytes(path);
    if (!ExportPictureBmp(bytes, paint, m_nWidth, m_nHeight)) {
        ShowWriteFailure(bytes);
        return;
    }
    // The repaint and the question come only after a successful write.
    AfterFileOutput();
    AskToShow(path);
}

void BMPOutDlg::OnEmf()
{
    if (!CheckSize())
        return;
    const QString path = AskPath(QStringLiteral("emf"));
    if (path.isEmpty())
        return;
    // The dialog's name ends in ".emf" and has been cleared for replacing.
    std::string emfPath = localpath::ToBytes(path);
    // The path may change here, so the failure message and the question use emfPath rather than
    // the dialog's path.
    EnsureEmfExtension(emfPath);
    const PicturePainter paint = [this](QPainter& p, int w, int h) { PaintPicture(p, w, h); };
    if (!ExportPictureEmf(emfPath, paint, m_nWidth, m_nHeight)) {
        ShowWriteFailure(emfPath);
        return;
    }
    AfterFileOutput();
    AskToShow(localpath::FromBytes(emfPath));
}

void BMPOutDlg::OnDoc()
{
    if (!CheckSize())
        return;
    const PicturePainter paint = [this](QPainter& p, int w, int h) { PaintPicture(p, w, h); };
    CWordOffice word;
    // No file dialog is shown: the picture goes into a new document through the CWordOffice
    // object.
    const bool made = ExportPictureToWord(word, paint, m_nWidth, m_nHeight);
    // The main window is repainted whether or not the document was made; Word is shown and
    // released only when it was.
    AfterFileOutput();
    if (made) {
        word.ShowApplication();
        word.ReleaseAll();
    }
}

void BMPOutDlg::StartPrintFrame(bool preview)
{
    if (!CheckSize())
        return;
    // The frame is made here and not deleted here, and its preview or print is started at once
    // below.
    auto* frame = new CPrintFrame(this, this, m_pMainWindow, Text("Export Image", "图形输出"));
    // Above this dialog's modal run, so that the frame takes input.
    frame->setWindowModality(Qt::ApplicationModal);
    // Without a step factory the view keeps its own print dialog.
    if (m_MakeDialogStep)
        frame->GetView()->SetDialogStep(m_MakeDialogStep());
    // The picture is always one page, matching the maxPage of 1 that BeginPrinting sets.
    frame->GetView()->SetPageRange(1, 1);
    if (preview)
        frame->GetView()->StartPreview();
    else
        frame->GetView()->StartPrint();
}

void BMPOutDlg::OnPrintPreview()
{
    StartPrintFrame(true);
}

void BMPOutDlg::OnPrint()
{
    StartPrintFrame(false);
}

void BMPOutDlg::BeginPrinting(DeviceContext& dc, CPrintInfo& info)
{
    // The device is not needed: only the page count is set.
    static_cast<void>(dc);
    info.maxPage = 1;
}

void BMPOutDlg::PrintPage(DeviceContext& dc, CPrintInfo& info)
{
    const QSize printable = dc.DeviceSize();
    const PicturePainter paint = [this](QPainter& p, int w, int h) { PaintPicture(p, w, h); };
    if (m_pPageSettings == nullptr) {
        // Without page settings the layout gets only the printable size and places the picture
        // within it alone.
        PrintPicture(dc.Painter(), printable, LayOutPrintedPicture(printable.width(), printable.height()), paint);
        return;
    }
    // The mapping is set before MakePageFrame, which is given dc, so the frame is laid out in that
    // mapping's logical units.
    dc.SetMapMode(DeviceContext::MapText);
    // currentPage counts from 1 and the frame's page index from 0, so the single page is index 0
    // of 1.
    const ReportFrameLayout frame = MakePageFrame(dc, *m_pPageSettings, info.currentPage - 1, info.maxPage);
    const LogicalRect& c = frame.content;
    // The logical content rectangle becomes the room left inside the margins, gutter and bands.
    const QRect room(c.left, c.top, c.Width(), c.Height());
    PrintPicture(dc.Painter(), printable, LayOutPrintedPicture(printable.width(), printable.height(), room), paint);
    // Header, footer and page number are drawn after the picture.
    DrawPageBands(dc, frame, *m_pPageSettings);
}
