// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "PictureExport.h"
#include "PrintDialogStep.h"
#include "PrintOwner.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class CPrintPageSettings;
class QLineEdit;
class QPushButton;

// "Output Image": the picture of the current mode's page as a BMP file, an
// EMF file, a new Word document, a print preview or a printed page.
class BMPOutDlg : public QDialog, public PrintOwner {
    Q_OBJECT

public:
    explicit BMPOutDlg(QWidget* parent = nullptr);

    // The painting routine of the current mode's page; without one the
    // outputs draw a white picture.
    void SetPicture(PicturePainter paint) { m_Paint = std::move(paint); }
    // The main window: hidden while a print frame is open, repainted
    // after each file output.
    void SetMainWindow(QWidget* mainWindow) { m_pMainWindow = mainWindow; }
    // The page settings the reports share (not owned): a printed picture
    // stands inside their margins, gutter, header, footer and page number.
    // Without them it takes 80 % of the printable area.
    void SetPageSettings(const CPrintPageSettings* settings) { m_pPageSettings = settings; }
    // The folder of the open record, where the save dialogs start; empty:
    // the toolkit's choice.
    void SetRecordFolder(const QString& folder) { m_strRecordFolder = folder; }
    // The print dialog step of the print frames the dialog opens; tests
    // script it. Null: the system's print dialog.
    void SetPrintDialogStep(std::function<std::unique_ptr<PrintDialogStep>()> make)
    {
        m_MakeDialogStep = std::move(make);
    }

    int GetPictureWidth() const { return m_nWidth; }
    int GetPictureHeight() const { return m_nHeight; }
    QLineEdit* GetWidthEdit() const { return m_pWidthEdit; }
    QLineEdit* GetHeightEdit() const { return m_pHeightEdit; }

    // The outputs behind the buttons.
    void OnBmp();
    void OnEmf();
    void OnDoc();
    void OnPrintPreview();
    void OnPrint();

    // Reads the two size edits; a rejected entry is shown with its message
    // and the last accepted value comes back. True when both were accepted.
    bool CheckSize();

    void BeginPrinting(DeviceContext& dc, CPrintInfo& info) override;
    void PrintPage(DeviceContext& dc, CPrintInfo& info) override;

private:
    void PaintPicture(QPainter& painter, int width, int height) const;
    void AfterFileOutput();
    void AskToShow(const QString& path);
    // The save dialog of a picture file (extension "bmp" or "emf"); the
    // path to write, empty when cancelled.
    QString AskPath(const QString& extension);
    void StartPrintFrame(bool preview);

    PicturePainter m_Paint;
    QWidget* m_pMainWindow = nullptr;
    const CPrintPageSettings* m_pPageSettings = nullptr;
    QString m_strRecordFolder;
    std::function<std::unique_ptr<PrintDialogStep>()> m_MakeDialogStep;
    QLineEdit* m_pWidthEdit = nullptr;
    QLineEdit* m_pHeightEdit = nullptr;
    int m_nWidth = 1024;
    int m_nHeight = 768;
};
