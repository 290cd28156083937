// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QString>

#include <memory>
#include <string>

class EmfPaintEngine;
class SafeSaveFile;


// The screen an enhanced metafile is measured against: its size in pixels
// and in millimetres. One logical unit of the metafile is one pixel of it.
struct EmfReference {
    int horzRes = 1920;
    int vertRes = 1080;
    int horzSizeMm = 508;
    int vertSizeMm = 286;

    // The primary screen when there is one, else a 96 dpi screen.
    static EmfReference FromScreen();
};

// A paint device whose painter writes enhanced-metafile records: lines,
// polygons and text stay vectors (text as text in its font), images become
// device-independent bitmaps. Clipping is kept as the clip's bounding
// rectangle. Close() writes the file.
class EmfPaintDevice : public QPaintDevice {
public:
    // width x height pixels of the reference screen, saved to path; an
    // empty path keeps the records in memory only (Bytes()).
    EmfPaintDevice(const std::string& path, int width, int height,
                   const EmfReference& reference = EmfReference::FromScreen());
    ~EmfPaintDevice() override;
    EmfPaintDevice(const EmfPaintDevice&) = delete;
    EmfPaintDevice& operator=(const EmfPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;

    // Whether the file could be begun; when not, errno tells why.
    bool IsOpen() const { return m_bOpen; }

    // Ends the record list and stores the file. False, with errno telling
    // why, when the file could not be written (what was at its path stays).
    bool Close();
    // The complete metafile as Close() writes it.
    QByteArray Bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<EmfPaintEngine> m_pEngine;
    std::unique_ptr<SafeSaveFile> m_pFile;
    bool m_bOpen = false;
    int m_nWidth;
    int m_nHeight;
    EmfReference m_Reference;
};

// Makes path name an EMF file: a file name without a "." stays as it is, so
// does one whose extension is "emf" in any case ("Emf" too: the save
// dialogs take it for the type and ask before replacing that file, which
// ".emf" would not be on a file system that tells the cases apart); any
// other extension, with its dot, becomes ".emf".
void EnsureEmfExtension(std::string& path);

// The face name a metafile's text records carry for a font family of this
// machine: without a foundry, and as the face it stands in for where it is
// the metric twin of a common one ("Nimbus Sans" is written "Arial").
QString MetafileFaceName(const QString& family);

// A metafile of width x height screen pixels at path (its extension made
// ".emf" first); an existing file there is replaced when it is closed. Null,
// with errno telling why, when the file cannot be created (a named pipe or a
// device at the path is never written).
std::unique_ptr<EmfPaintDevice> CreateEmfDC(const std::string& path, int width, int height,
                                            const EmfReference& reference = EmfReference::FromScreen());
