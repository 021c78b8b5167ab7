/*
 * Keeps the byte limit for document files on the session object, where opening and saving both
 * look it up and so apply the same limit.
 */
#include "host/document/detail/DocumentFileCap.h"

#include <algorithm>

#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"

namespace {

// Kept on the session, so that each host starts at the full cap.
class IDocumentFileCap : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTFILECAP;
    size_t bytes = kMaxDocumentFileSize;
};
class DocumentFileCapSetting : public CPMUnknown<IDocumentFileCap> {
public:
    using InterfaceType = IDocumentFileCap;
    using CPMUnknown::CPMUnknown;
};

HOST_IMPLEMENTATION(DocumentFileCapSetting, kDocumentFileCapImpl);
HostClassAddIn gDocumentFileCap(kSessionBoss, nullptr, {{IID_IDOCUMENTFILECAP, kDocumentFileCapImpl}});

}  // namespace

size_t DocumentFileCap::Get() {
    InterfacePtr<IDocumentFileCap> setting(GetExecutionContextSession(), IID_IDOCUMENTFILECAP);
    // With no session, or no such interface on it, the full maximum holds.
    return setting ? setting->bytes : kMaxDocumentFileSize;
}

// The cap can be lowered but not raised past the maximum: a larger value is cut down to it, and
// with no session the value is dropped silently.
void DocumentFileCap::Set(size_t bytes) {
    if (InterfacePtr<IDocumentFileCap> setting{GetExecutionContextSession(), IID_IDOCUMENTFILECAP})
        setting->bytes = std::min(bytes, kMaxDocumentFileSize);
}
