// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CReportItem.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"

namespace {

// Copies through T's copy constructor. A null source gives a null pointer, so an item lacking a
// computation or a record still lacks it after copying.
template <typename T>
std::unique_ptr<T> CopyOf(const T* source)
{
    return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

} // namespace

CReportItem::CReportItem() = default;

CReportItem::CReportItem(const CReportItem& other)
    : m_strHeader(other.m_strHeader),
      m_strProject(other.m_strProject),
      m_strSensor(other.m_strSensor),
      m_strPile(other.m_strPile),
      m_strResult(other.m_strResult),
      m_strRau(other.m_strRau),
      m_strClass(other.m_strClass),
      m_nFileType(other.m_nFileType),
      m_pCaseCalc(CopyOf(other.m_pCaseCalc.get())),
      m_pBlowRecord(CopyOf(other.m_pBlowRecord.get()))
{
}

CReportItem::CReportItem(CReportItem&& other) noexcept = default;

// The whole copy, both deep copies included, is made before anything is replaced, so an exception
// thrown while copying leaves this item unchanged. The self-test spares copying an item onto
// itself.
CReportItem& CReportItem::operator=(const CReportItem& other)
{
    if (this != &other) {
        CReportItem copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CReportItem& CReportItem::operator=(CReportItem&& other) noexcept = default;

CReportItem::~CReportItem() = default;

void CReportItem::Reset()
{
    for (std::string& text : m_strHeader)
        text.clear();
    for (std::string& text : m_strProject)
        text.clear();
    for (std::string& text : m_strSensor)
        text.clear();
    for (std::string& text : m_strPile)
        text.clear();
    for (std::string& text : m_strResult)
        text.clear();
    m_strRau.clear();
    m_strClass.clear();
    m_nFileType = -1;
    // With either copy gone HasData is false, so the item list skips this item when it adjusts or
    // inspects test dates.
    m_pCaseCalc.reset();
    m_pBlowRecord.reset();
}

bool CReportItem::HasData() const
{
    return m_pCaseCalc != nullptr && m_pBlowRecord != nullptr;
}

void CReportItem::SetCopies(const CCaseCalc* calc, const CBlowRecord* record)
{
    // Each source is copied on its own; a null one leaves that copy empty and HasData false.
    m_pCaseCalc = CopyOf(calc);
    m_pBlowRecord = CopyOf(record);
}
