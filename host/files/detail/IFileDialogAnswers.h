#pragma once
// What the file dialogs answer: tests and the runner queue answers and read
// which dialogs were shown.
#include <string>
#include <utility>
#include <vector>

#include "host/core/IPMUnknown.h"

constexpr PMIID IID_IFILEDIALOGANSWERS = 0xF42001;

// The queue of answers and the record of the dialogs shown (on the session).
class IFileDialogAnswers : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFILEDIALOGANSWERS;
    struct Answer {
        bool cancel = true;
        std::vector<std::string> paths;  // the chosen files or folders
        int32_t filterIndex = 0;         // save dialogs
    };
    struct Shown {
        std::string kind;  // "open", "folder" or "save"
        std::string title;
        std::vector<std::pair<std::string, std::string>> filters;  // (description, extension)
        bool allDocuments = false;
        bool allowMultiple = false;
        std::string proposedFile;
        uint32_t flags = 0;
    };
    virtual void Queue(const Answer& answer) = 0;
    virtual int32_t CountQueued() const = 0;
    // The next answer, or a cancel when none is queued.
    virtual Answer Take() = 0;
    virtual void RecordShown(const Shown& shown) = 0;
    virtual const std::vector<Shown>& GetShown() const = 0;
};
