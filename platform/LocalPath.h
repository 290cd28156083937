// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

#include <string>

// File names are bytes on Linux. A record copied from a Chinese system keeps
// its GBK name, which is not UTF-8, and Qt, which reads every name as UTF-8,
// loses those bytes: the file could then never be opened again. Paths stay
// bytes from the file system to the open and back, or travel in a QString
// that gives the same bytes back; a name is decoded for showing it only.
namespace localpath {

// The path's bytes as a QString that ToBytes turns back into the same bytes:
// UTF-8 reads as Qt reads it; each byte that starts no UTF-8 character (and
// each byte of a private-use character of the range below) becomes the
// private-use character U+F700 + byte, as the data files keep such bytes of
// their texts.
QString FromBytes(const std::string& bytes);
std::string ToBytes(const QString& path);

// A name as the engineer reads it: as UTF-8 when its bytes are UTF-8, else
// as GBK, the code page Chinese systems name their files in.
QString DisplayName(const std::string& bytes);

// The file a path typed or chosen as it is shown names: the path itself when
// it exists; else the file of the same folder whose GBK name reads as the
// shown one; else the path itself.
std::string FindByShownName(const QString& path);

} // namespace localpath
