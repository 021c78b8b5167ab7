#pragma once
#include "host/base/IDs.h"

// IDs of the document index: its topic list, topics, page references and
// their commands. Host numbers where the plug-ins name them; the module's
// private IDs lie at 0xF58000.

// Interfaces.
constexpr PMIID IID_IDOCUMENTINDEX = 0x13002;         // on the document's workspace
constexpr PMIID IID_ITOPICLIST = 0x13004;             // on a topic list
constexpr PMIID IID_IPAGEREFSETTINGS = 0x13008;       // on a topic
constexpr PMIID IID_IPAGEREFCMDDATA = 0x13011;        // on the add-page-reference command
constexpr PMIID IID_ICREATEINDEXCMDDATA = 0x1300D;    // on the create-index command
constexpr PMIID IID_IADDTOPICCMDDATA = 0x13012;       // on the add-topic-entry command
constexpr PMIID IID_IDELETETOPICCMDDATA = 0x13013;    // on the delete-topic-entry command
constexpr PMIID IID_IFINDTOPICCMDDATA = 0x13015;      // on the find-topic command
constexpr PMIID IID_IINDEXUTILS = 0x1301E;            // on the session
constexpr PMIID IID_IINDEXTOPIC = 0xF58001;           // on a topic
constexpr PMIID IID_IPAGEREFERENCE = 0xF58002;        // on a page reference
constexpr PMIID IID_ISTORYPAGEREFERENCES = 0xF58003;  // on a story: where its page references stand

// Boss classes.
constexpr ClassID kCreateIndexCmdBoss = 0x1300B;
constexpr ClassID kAddPageReferenceCmdBoss = 0x13010;
constexpr ClassID kAddTopicEntryCmdBoss = 0x13012;
constexpr ClassID kDeleteTopicEntryCmdBoss = 0x13013;
constexpr ClassID kFindTopicCmdBoss = 0x13014;
constexpr ClassID kTopicUpdatedCmdBoss = 0x1301C;
constexpr ClassID kIndexTopicListBoss = 0xF58001;
constexpr ClassID kIndexTopicBoss = 0xF58002;
constexpr ClassID kPageReferenceBoss = 0xF58003;

// Implementations.
constexpr ImplementationID kDocumentIndexImpl = 0xF58001;
constexpr ImplementationID kTopicListImpl = 0xF58002;
constexpr ImplementationID kIndexTopicImpl = 0xF58003;
constexpr ImplementationID kPageRefSettingsImpl = 0xF58004;
constexpr ImplementationID kPageReferenceImpl = 0xF58005;
constexpr ImplementationID kStoryPageReferencesImpl = 0xF58006;
constexpr ImplementationID kIndexUtilsImpl = 0xF58007;
constexpr ImplementationID kCreateIndexCmdImpl = 0xF58010;
constexpr ImplementationID kAddTopicEntryCmdImpl = 0xF58011;
constexpr ImplementationID kDeleteTopicEntryCmdImpl = 0xF58012;
constexpr ImplementationID kFindTopicCmdImpl = 0xF58013;
constexpr ImplementationID kAddPageReferenceCmdImpl = 0xF58014;
constexpr ImplementationID kTopicUpdatedCmdImpl = 0xF58015;
constexpr ImplementationID kCreateIndexCmdDataImpl = 0xF58020;
constexpr ImplementationID kTopicEntryCmdDataImpl = 0xF58021;
constexpr ImplementationID kPageRefCmdDataImpl = 0xF58022;
