// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWordPageLayout.h"
#include "WordDocument.h"
#include "WordSelection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The program's Word document writer, the base of every Word report. It
// writes real .docx files itself: documents are made blank or from a
// .docx/.dotx template (read as data, never run), written through a
// cursor (the selection) and saved as .docx. "Showing" the documents hands
// them to the user: they are saved and opened with the desktop's program
// for Word documents.
//
// The handles are public so that the reports can work on them directly, as
// they would on the word processor's objects. An operation on a handle that
// holds nothing does nothing.
class CWordOffice {
public:
    CWordOffice();
    virtual ~CWordOffice();
    CWordOffice(const CWordOffice&) = delete;
    CWordOffice& operator=(const CWordOffice&) = delete;

    // The writer needs no outside program, so it is always there.
    bool CreateApp();
    // Hands the documents to the user when they are to be shown, then
    // lets go of every document and handle.
    void ReleaseAll();
    // Whether the documents go to the user when the writer lets them go
    // (ReleaseAll, or destruction with m_bKeepOpen set).
    void ShowApplication();
    void HideApplication();

    bool EnsureDocuments();
    // A new document from the template, or blank for an empty path.
    bool AddDocument(const std::string& templatePath);
    bool NewDocument(const std::string& templatePath);
    bool OpenDocumentFile(const std::string& path);
    bool OpenDocument(const std::string& path);
    // Makes document index (from 1) the current one.
    bool ActivateDocument(short index);
    // Saves to the file the document came from or was last saved to.
    bool SaveDocument();
    bool SaveAs(const std::string& path);
    // Closes the current document without saving.
    bool CloseDocument();

    // Pages as the document's explicit breaks make them.
    int GetCurrentPage();
    int GetPageCount();
    bool IsSelectionInTable();
    void MoveLeft();
    void MoveRight();
    void SelectWholeStory();

    // The selection's font: East Asian text in name (and, in the Chinese
    // interface, explicitly so), Latin text in latinName, size in points,
    // bold on or off.
    void SetFont(const std::string& name, const std::string& latinName, const float& size, const bool& bold);
    // Selects the current range and aligns its paragraphs: 0 left, 1
    // centre, 2 right, 3 justified.
    void SetParagraphAlignment(int alignment);
    // The id of the document's Normal style; empty without a document or
    // style.
    std::string GetNormalStyle();
    void ApplyNormalStyle();
    // A hyperlink to address at the selection, showing the address.
    void AddHyperlink(const std::string& address);

    // Opens a saved document with the desktop's program; tests replace it.
    using OpenFunction = std::function<bool(const std::string& path)>;
    static OpenFunction SetOpenFunction(OpenFunction open);

    // The current document, its selection and the current range.
    WordDocument* m_wdDoc = nullptr;
    WordSelection* m_wdSel = nullptr;
    std::shared_ptr<RangeSpan> m_wdRange;
    CWordPageLayout m_PageLayout;
    // Kept for the reports that ask which word processor they write for:
    // the documents are always Word's own format.
    unsigned char m_bIsWord = 1;
    // When set, destruction hands shown documents to the user instead of
    // dropping them.
    unsigned char m_bKeepOpen = 0;

protected:
    // Saves every document and opens it with the desktop's program. False,
    // after its message, when one could not be saved or opened.
    bool ShowDocuments();

private:
    bool TakeDocument(std::unique_ptr<WordDocument> doc);
    void SelectCurrent(std::size_t index);

    bool m_bDocsReady = false;
    bool m_bVisible = false;
    std::vector<std::unique_ptr<WordDocument>> m_docs;
};
