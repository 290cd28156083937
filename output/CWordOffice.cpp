// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CWordOffice.h"

#include "AppSettings.h"
#include "DesktopOpen.h"
#include "FileErrorMessage.h"
#include "ProgramUtils.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <utility>

namespace {

// Picks the English text when g_UiLanguage is 1 and the Chinese text for any other value, and
// shows it in an information box.
void Say(const char* english, const char* chinese)
{
    ShowInfoBox(g_UiLanguage == 1 ? english : chinese);
}

// A function-local static shared by every writer. It holds OpenWithDesktop from first use until
// SetOpenFunction replaces it for all writers at once.
CWordOffice::OpenFunction& Opener()
{
    static CWordOffice::OpenFunction open = OpenWithDesktop;
    return open;
}

} // namespace

// A file of its own for a document shown before it was saved anywhere:
// kept among the user's files, so that it outlives the program.
std::string NewWordShowPath()
{
    const std::string base = GetUserDataFolder();
    // With no user data folder there is nowhere to keep the file, so the caller gets an empty
    // path.
    if (base.empty())
        return {};
    const std::string folder = base + "Documents/";
    // A failure to make the folder is not reported here; it surfaces when the save to the returned
    // path fails.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Names are tried from Document1 upward, and the first that does not exist is returned. For
    // example, with Document1.docx and Document2.docx present, the result ends in Document3.docx.
    // After 99999 taken names the result is empty.
    for (int n = 1; n < 100000; ++n) {
        const std::string path = folder + "Document" + std::to_string(n) + ".docx";
        if (!std::filesystem::exists(path, ec))
            return path;
    }
    return {};
}

CWordOffice::CWordOffice() = default;

CWordOffice::~CWordOffice()
{
    // Without keep-open the documents are dropped unsaved, as when the
    // word processor quits without saving.
    if (m_bKeepOpen != 0 && m_bVisible)
        ShowDocuments();
}

CWordOffice::OpenFunction CWordOffice::SetOpenFunction(OpenFunction open)
{
    // Returns the previous opener so that a test can put it back. An empty function restores
    // OpenWithDesktop, so SetOpenFunction never leaves an empty opener behind.
    return std::exchange(Opener(), open ? std::move(open) : OpenFunction(OpenWithDesktop));
}

bool CWordOffice::OpenWithProgram(const std::string& path)
{
    return Opener()(path);
}

bool CWordOffice::CreateApp()
{
    // There is nothing to start, so EnsureDocuments can only succeed.
    return true;
}

void CWordOffice::ReleaseAll()
{
    // Showing has to come before clearing, because ShowDocuments walks m_docs. Resetting
    // m_bDocsReady makes AddDocument and OpenDocumentFile refuse until EnsureDocuments runs again.
    if (m_bVisible)
        ShowDocuments();
    m_wdDoc = nullptr;
    m_wdSel = nullptr;
    m_wdRange.reset();
    m_docs.clear();
    m_bDocsReady = false;
}

void CWordOffice::ShowApplication()
{
    m_bVisible = true;
}

void CWordOffice::HideApplication()
{
    m_bVisible = false;
}

bool CWordOffice::ShowDocuments()
{
    // A failed document does not stop the rest: each one is tried, and ok stays true only if every
    // one was saved where needed and then opened.
    bool ok = true;
    for (const auto& doc : m_docs) {
        std::string path = doc->Path();
        // A document changed since it was opened is shown from a copy, so
        // that showing it never overwrites the user's file.
        if (path.empty() || doc->IsModified()) {
            path = NewWordShowPath();
            int error = 0;
            if (path.empty() || !doc->Save(path, error)) {
                // When no free path could be found, the message names the documents folder and
                // gives EACCES as the reason.
                ShowWriteErrorMessage(path.empty() ? GetUserDataFolder() + "Documents/" : path,
                                     path.empty() ? EACCES : error);
                ok = false;
                continue;
            }
        }
        // A document that is unmodified and has its own path is opened straight from that file.
        if (!Opener()(path)) {
            ShowInfoBox(g_UiLanguage == 1
                            ? "The document was saved as " + path + ", but no program could be started to show it."
                            : "文档已保存为 " + path + "，但无法启动程序显示它。");
            ok = false;
        }
    }
    return ok;
}

bool CWordOffice::EnsureDocuments()
{
    if (!CreateApp())
        return false;
    m_bDocsReady = true;
    return true;
}

void CWordOffice::SelectCurrent(std::size_t index)
{
    // The caller must pass an index inside m_docs. The range covers the whole story, from 0 to its
    // length. The table, cell and bookmark handles are left as they are.
    WordDocument* doc = m_docs[index].get();
    m_wdDoc = doc;
    m_wdSel = &doc->Selection();
    m_wdRange = doc->NewSpan(0, doc->StoryLength());
}

bool CWordOffice::TakeDocument(std::unique_ptr<WordDocument> doc)
{
    m_docs.push_back(std::move(doc));
    // The document just taken becomes the current one.
    SelectCurrent(m_docs.size() - 1);
    return true;
}

bool CWordOffice::AddDocument(const std::string& templatePath)
{
    // Documents are taken only after EnsureDocuments has run, and again only after each ReleaseAll
    // has been followed by a new EnsureDocuments.
    if (!m_bDocsReady) {
        Say("Documents is NULL!", "Documents为空!");
        return false;
    }
    std::unique_ptr<WordDocument> doc;
    if (templatePath.empty()) {
        doc = WordDocument::CreateBlank();
    } else {
        WordDocument::LoadError why = WordDocument::LoadError::None;
        int error = 0;
        doc = WordDocument::Load(templatePath, why, error);
        if (doc)
            doc->ForgetPath();
        // Templates are data; one that carries code is not opened at all,
        // and the user should know why rather than see a bare failure.
        if (why == WordDocument::LoadError::MacroEnabled) {
            ShowInfoBox(g_UiLanguage == 1
                            ? "The template \"" + templatePath + "\" holds macros; templates with macros are not used."
                            : "模板\"" + templatePath + "\"含有宏，不能使用含宏的模板！");
            return false;
        }
    }
    if (!doc) {
        Say("Documents get failed!", "Document获取失败!");
        return false;
    }
    return TakeDocument(std::move(doc));
}

bool CWordOffice::NewDocument(const std::string& templatePath)
{
    return EnsureDocuments() && AddDocument(templatePath);
}

bool CWordOffice::OpenDocumentFile(const std::string& path)
{
    if (!m_bDocsReady) {
        Say("Documents is null!", "Documents为空!");
        return false;
    }
    WordDocument::LoadError why = WordDocument::LoadError::None;
    int error = 0;
    // Unlike a template, a document opened this way keeps its path, so SaveDocument writes back to
    // that file.
    std::unique_ptr<WordDocument> doc = WordDocument::Load(path, why, error);
    if (!doc) {
        Say("Documents get failed!", "Document获取失败!");
        return false;
    }
    return TakeDocument(std::move(doc));
}

bool CWordOffice::OpenDocument(const std::string& path)
{
    return EnsureDocuments() && OpenDocumentFile(path);
}

bool CWordOffice::ActivateDocument(short index)
{
    // The index counts from 1; 0, a negative index or one past the last document fails.
    if (index < 1 || static_cast<std::size_t>(index) > m_docs.size()) {
        Say("Document get failed!", "Document获取失败!");
        return false;
    }
    SelectCurrent(static_cast<std::size_t>(index - 1));
    // Activating also switches showing off, so a later ReleaseAll or destruction drops the
    // documents unless ShowApplication is called again.
    HideApplication();
    return true;
}

bool CWordOffice::SaveDocument()
{
    // A new document has no file of its own yet: only SaveAs can give it one.
    if (m_wdDoc == nullptr || m_wdDoc->Path().empty()) {
        Say("Documents get failed!", "Documents获取失败!");
        return false;
    }
    int error = 0;
    if (!m_wdDoc->Save(m_wdDoc->Path(), error)) {
        ShowWriteErrorMessage(m_wdDoc->Path(), error);
        return false;
    }
    return true;
}

bool CWordOffice::SaveAs(const std::string& path)
{
    if (m_wdDoc == nullptr) {
        Say("Documents get failed!", "Document获取失败!");
        return false;
    }
    int error = 0;
    if (!m_wdDoc->Save(path, error)) {
        // A failure that carries no error number is reported as EIO, so the message always gives a
        // reason.
        ShowWriteErrorMessage(path, error != 0 ? error : EIO);
        return false;
    }
    return true;
}

bool CWordOffice::CloseDocument()
{
    // Only the current document is removed; without one, nothing is removed, but the handles are
    // still cleared.
    std::erase_if(m_docs, [this](const auto& doc) { return doc.get() == m_wdDoc; });
    m_wdDoc = nullptr;
    m_wdSel = nullptr;
    m_wdRange.reset();
    // Returning false here does not mean the close failed: the document is already gone, and no
    // other document is left to become current.
    if (m_docs.empty()) {
        Say("Documents is null!", "Documents为空!");
        return false;
    }
    // The last document in the list becomes current, not the one opened before the closed one.
    SelectCurrent(m_docs.size() - 1);
    return true;
}

int CWordOffice::GetCurrentPage()
{
    // Without a selection the writer reports page 1 of 0 pages.
    return m_wdSel != nullptr ? m_wdSel->CurrentPage() : 1;
}

int CWordOffice::GetPageCount()
{
    return m_wdSel != nullptr ? m_wdSel->PageCount() : 0;
}

bool CWordOffice::IsSelectionInTable()
{
    return m_wdSel != nullptr && m_wdSel->InTable();
}

void CWordOffice::MoveLeft()
{
    if (m_wdSel != nullptr)
        m_wdSel->MoveLeft(WordSelection::kCharacter, 1, 0);
}

void CWordOffice::MoveRight()
{
    if (m_wdSel != nullptr)
        m_wdSel->MoveRight(WordSelection::kCharacter, 1, 0);
}

void CWordOffice::SelectWholeStory()
{
    if (m_wdSel == nullptr)
        return;
    m_wdSel->HomeKey(WordSelection::kStory, 0);
    // The first call moves to the start of the story without extending the selection. The second
    // extends it to the end, which selects everything.
    m_wdSel->EndKey(WordSelection::kStory, 1);
}

void CWordOffice::SetFont(const std::string& name, const std::string& latinName, const float& size, const bool& bold)
{
    if (m_wdSel == nullptr)
        return;
    RunFormat format;
    // The general font name goes to the text that the Latin names leave:
    // East Asian text. The Chinese interface also names it explicitly,
    // which gives the same font.
    format.eastAsiaFont = name;
    format.asciiFont = latinName;
    format.otherFont = latinName;
    // The size is rounded to half points. For example, 10.5 pt gives 21 and 10.3 pt gives 20.6,
    // which rounds to 21.
    format.halfPoints = static_cast<int>(std::lround(size * 2.0f));
    format.bold = bold;
    m_wdSel->SetFont(format);
}

void CWordOffice::SetParagraphAlignment(int alignment)
{
    if (m_wdSel == nullptr || !m_wdRange)
        return;
    // The alignment applies to m_wdRange, not to whatever is selected. The selection is moved onto
    // the range first and stays there afterwards.
    m_wdSel->SetRange(m_wdRange->start, m_wdRange->end);
    m_wdSel->SetAlignment(alignment);
}

std::string CWordOffice::GetNormalStyle()
{
    return m_wdDoc != nullptr ? m_wdDoc->NormalStyleId() : std::string();
}

void CWordOffice::ApplyNormalStyle()
{
    const std::string style = GetNormalStyle();
    // A document without a Normal style id is left unchanged.
    if (!style.empty() && m_wdSel != nullptr)
        m_wdSel->SetStyle(style);
}

void CWordOffice::AddHyperlink(const std::string& address)
{
    if (m_wdSel != nullptr)
        m_wdSel->AddHyperlink(address, address, address);
}
