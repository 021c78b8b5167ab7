#include "host/document/detail/DocumentFile.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "host/document/DocumentIDs.h"
#include "host/document/IPMPersist.h"
#include "host/document/detail/DocumentFileCap.h"
#include "host/document/detail/JsonTextStream.h"
#include "host/document/detail/ReadCheck.h"
#include "host/files/FileContents.h"

namespace json = boost::json;

namespace {

std::string Hex(uint32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buffer[10];
    char* at = buffer + sizeof buffer;
    do {
        *--at = kDigits[v & 15];
        v >>= 4;
    } while (v);
    *--at = 'x';
    *--at = '0';
    return std::string(at, buffer + sizeof buffer);
}

// A part's key as Hex writes it, and only so ("0x0F00107" names no part).
std::optional<uint32_t> PartKey(std::string_view key) {
    if (key.size() < 3 || key.size() > 10 || key.substr(0, 2) != "0x" || (key[2] == '0' && key.size() > 3))
        return std::nullopt;
    uint32_t v = 0;
    for (const char c : key.substr(2)) {
        if (c >= '0' && c <= '9')
            v = v * 16 + uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + uint32_t(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return v;
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// A class number as this version knows it.
ClassID CurrentClass(uint32_t cls) { return ClassID(cls) == kGroupItemBossBefore0x401 ? kGroupItemBoss : ClassID(cls); }

// A UID or class as the file gives it: a number, or a string of one ("0x..."
// too); none for anything else, which the value is skipped as.
std::optional<uint32_t> ReadID(JsonReader& in) {
    switch (in.Peek()) {
    case JsonReader::Kind::kNumber: {
        std::string_view text;
        int64_t n = 0;
        if (in.ReadNumber(&text) && JsonReader::ToInteger(text, 0, 0xFFFFFFFF, &n)) return uint32_t(n);
        return std::nullopt;
    }
    case JsonReader::Kind::kString: {
        std::string s;
        in.ReadString(&s);
        char* end = nullptr;
        const unsigned long long n = std::strtoull(s.c_str(), &end, 0);
        if (!s.empty() && end && *end == 0 && n <= 0xFFFFFFFFull) return uint32_t(n);
        return std::nullopt;
    }
    default: in.Skip(); return std::nullopt;
    }
}

// What the first reading of a file finds: the document's own values, and
// each object's UID, class and where its parts stand.
struct FileOutline {
    bool ours = false;
    std::optional<int64_t> version;
    std::string name;
    std::optional<uint32_t> root, nextUID;
    bool hasObjects = false;
    // Where a part's array stands, by the part's key.
    struct PartAt {
        uint32_t id, offset;
    };
    struct Object {
        std::optional<uint32_t> uid, cls;
        bool hasParts = false;
        bool unknownPart = false;               // a key that names no part
        uint32_t firstPart = 0, partCount = 0;  // of partsAt
    };
    std::vector<Object> objects;
    std::vector<PartAt> partsAt;
};

// Where the reader stopped: a key given twice is named with the object that
// has it; anything else is no JSON.
std::string ReaderProblem(const JsonReader& in, const std::string& where) {
    return in.RepeatedKey() ? where + in.Error() : "not JSON: " + in.Error();
}

std::string ObjectName(const FileOutline::Object& o, size_t index) {
    return o.uid ? "object " + std::to_string(*o.uid) + ": "
                 : "object number " + std::to_string(index + 1) + " of \"objects\": ";
}

// How far ahead a walk over every object asks for the next ones.
constexpr size_t kAhead = 8;

// The levels a part's array stands in: the document, "objects", its object and "parts".
constexpr size_t kPartLevels = 4;

// One object of "objects"; its parts are checked and passed over, and
// where each stands is kept.
void ReadOutlineObject(JsonReader& in, FileOutline::Object& o, std::vector<FileOutline::PartAt>& partsAt,
                       bool checkParts) {
    if (in.Peek() != JsonReader::Kind::kObject) {
        in.Skip();
        return;
    }
    in.BeginObject();
    for (std::string key; in.NextKey(&key);) {
        if (key == "uid") {
            o.uid = ReadID(in);
        } else if (key == "class") {
            o.cls = ReadID(in);
        } else if (key == "parts" && in.Peek() == JsonReader::Kind::kObject) {
            o.hasParts = true;
            o.firstPart = uint32_t(partsAt.size());
            in.BeginObject();
            // Each part's array is read with every check when the part is
            // read; a text found to be no JSON is read again with every check
            // here, so that the first problem is the one named.
            for (std::string part; in.NextKey(&part); checkParts ? in.Skip() : in.PassOver()) {
                if (const std::optional<uint32_t> id = PartKey(part))
                    partsAt.push_back({*id, uint32_t(in.Offset())});
                else
                    o.unknownPart = true;
            }
            o.partCount = uint32_t(partsAt.size()) - o.firstPart;
        } else {
            in.Skip();
        }
    }
}

bool ReadOutline(std::string_view text, FileOutline& file, std::string* error, bool checkParts) {
    JsonReader in(text);
    std::string where;
    if (in.Peek() == JsonReader::Kind::kObject) {
        in.BeginObject();
        for (std::string key; in.NextKey(&key);) {
            if (key == "format" && in.Peek() == JsonReader::Kind::kString) {
                std::string format;
                file.ours = in.ReadString(&format) && format == kDocumentFormat;
            } else if (key == "version" && in.Peek() == JsonReader::Kind::kNumber) {
                std::string_view number;
                int64_t n = 0;
                if (in.ReadNumber(&number) && JsonReader::ToInteger(number, INT64_MIN, INT64_MAX, &n)) file.version = n;
            } else if (key == "name" && in.Peek() == JsonReader::Kind::kString) {
                in.ReadString(&file.name);
            } else if (key == "root") {
                file.root = ReadID(in);
            } else if (key == "nextUID") {
                file.nextUID = ReadID(in);
            } else if (key == "objects" && in.Peek() == JsonReader::Kind::kArray) {
                file.hasObjects = true;
                in.BeginArray();
                while (in.NextElement()) {
                    file.objects.emplace_back();
                    ReadOutlineObject(in, file.objects.back(), file.partsAt, checkParts);
                    // The object a repeated key stands in, named as far as it was read.
                    if (in.Failed()) where = ObjectName(file.objects.back(), file.objects.size() - 1);
                }
            } else {
                in.Skip();
            }
        }
    } else {
        in.Skip();
    }
    if (in.AtEnd()) return true;
    return Fail(error, ReaderProblem(in, where));
}

// What is wrong with a text that is no JSON, named as a reading with every
// check finds it first; `found`, what a quicker reading found, if it finds none.
std::string FirstProblem(std::string_view text, const std::string& found) {
    FileOutline file;
    std::string error;
    return ReadOutline(text, file, &error, true) ? found : error;
}

// The object's parts from the file, in its class's order: each part of the
// class the file has is read from its array; a part the file lacks keeps
// its defaults.
std::string ReadObjectParts(DataBase& db, const FileOutline& file, const FileOutline::Object& o, std::string_view text,
                            JsonReader& values, JsonTextReadStream& stream) {
    const UID uid = *o.uid;
    const auto given = file.partsAt.begin() + o.firstPart, givenEnd = given + o.partCount;
    const std::string object = "object " + std::to_string(uid);
    std::string error;
    size_t used = 0;
    db.VisitParts(uid, [&](ImplementationID id, PersistentPart* part) {
        auto found = std::find_if(given, givenEnd, [&](const FileOutline::PartAt& g) { return g.id == id.Get(); });
        if (found == givenEnd || !error.empty()) return;
        const auto key = [&] { return Hex(id.Get()); };
        ++used;
        values.Restart(found->offset, kPartLevels);
        if (!stream.Load(values)) {
            error = values.Failed() ? FirstProblem(text, ReaderProblem(values, object + ": "))
                                    : object + ": part " + key() + " is not an array";
            return;
        }
        part->ReadWrite(&stream, id);
        if (!stream.Problem().empty())
            error = object + ": part " + key() + ": " + stream.Problem();
        else if (stream.Failed() || !stream.ReadAll())
            error = object + ": part " + key() + " is malformed";
    });
    if (error.empty() && (o.unknownPart || used != o.partCount))
        error = object + " has parts that its class does not know";
    return error;
}

// The document as the file's text, handed on piece by piece. A part that
// holds a number that is not finite stops it: no file can hold one.
bool WriteDocumentText(const DataBase& db, JsonWriter& out, std::string* error) {
    out.Raw("{\"format\":");
    out.String(kDocumentFormat);
    out.Raw(",\"version\":");
    out.Integer(kDocumentFormatVersion);
    out.Raw(",\"name\":");
    out.String(db.GetName());
    out.Raw(",\"root\":");
    out.Integer(db.GetRootUID());
    out.Raw(",\"nextUID\":");
    out.Integer(db.NextUID());
    out.Raw(",\"objects\":[");
    bool firstObject = true;
    const std::vector<UID> uids = db.GetUIDs();
    for (size_t i = 0; i < uids.size(); ++i) {
        const UID uid = uids[i];
        if (i + kAhead < uids.size()) db.Prefetch(uids[i + kAhead]);
        out.Raw(firstObject ? "{\"uid\":" : ",{\"uid\":");
        firstObject = false;
        out.Integer(uid);
        out.Raw(",\"class\":");
        out.String(Hex(db.GetClass(uid).Get()));
        out.Raw(",\"parts\":{");
        bool firstPart = true;
        std::string problem;
        db.VisitParts(uid, [&](ImplementationID id, PersistentPart* part) {
            if (!problem.empty()) return;
            out.Raw(firstPart ? "" : ",");
            firstPart = false;
            out.String(Hex(id.Get()));
            out.Raw(":[");
            JsonTextWriteStream stream(out);
            part->ReadWrite(&stream, id);
            out.Raw("]");
            if (stream.Failed())
                problem = "object " + std::to_string(uid) + ": part " + Hex(id.Get()) +
                          " holds a number that is not finite, so the document is not saved";
        });
        if (!problem.empty()) return Fail(error, problem);
        out.Raw("}}");
    }
    out.Raw("]}\n");
    out.Flush();
    return true;
}

}  // namespace

json::value DumpObjects(const DataBase& db) {
    json::array objects;
    for (UID uid : db.GetUIDs()) {
        json::object o;
        o["uid"] = uid;
        o["class"] = Hex(db.GetClass(uid).Get());
        o["parts"] = db.WriteParts(uid);
        objects.push_back(std::move(o));
    }
    return objects;
}

std::string CanonicalDump(const IDataBase* db) {
    return db ? json::serialize(DumpObjects(*static_cast<const DataBase*>(db))) : std::string();
}

json::value DocumentToJson(const DataBase& db) {
    json::object root;
    root["format"] = kDocumentFormat;
    root["version"] = kDocumentFormatVersion;
    root["name"] = db.GetName();
    root["root"] = db.GetRootUID();
    root["nextUID"] = db.NextUID();
    root["objects"] = DumpObjects(db);
    return root;
}

bool WriteDocumentFile(const DataBase& db, const std::filesystem::path& file, std::string* error) {
    const size_t cap = DocumentFileCap::Get();
    const ContentsWriter write = [&](const std::function<bool(std::string_view)>& put, std::string* problem) {
        // A larger file would not open again. Past the cap nothing more is
        // written, but the rest is counted, so that the message gives the size.
        bool written = true;
        size_t size = 0;
        JsonWriter out([&](std::string_view piece) {
            size += piece.size();
            if (written && size <= cap) written = put(piece);
        });
        if (!WriteDocumentText(db, out, problem)) return Fail(problem, file.string() + ": " + *problem);
        if (size > cap)
            return Fail(problem, file.string() + ": the document takes " + std::to_string(size) +
                                     " bytes, more than a document file may hold (" + std::to_string(cap) +
                                     "), so it is not saved");
        return written;
    };
    return ReplaceFileContents(file, write, error);
}

namespace {

// The document of the text. `owned`, when given, holds the text, and is
// emptied once the objects are read, so that the checks reuse its memory.
std::unique_ptr<DataBase> ReadDocumentText(std::string_view text, std::string* owned, std::string* error) {
    // Offsets into the text are kept in 32 bits; a file is far smaller.
    if (text.size() > UINT32_MAX) return Fail(error, "the text is too large for a document"), nullptr;
    FileOutline file;
    if (!ReadOutline(text, file, error, false)) {
        if (error) *error = FirstProblem(text, *error);
        return nullptr;
    }
    if (!file.ours) return Fail(error, "not a document of this program"), nullptr;
    if (!file.version || *file.version < 1 || *file.version > kDocumentFormatVersion)
        return Fail(error, "unsupported document version"), nullptr;
    if (!file.hasObjects || !file.root || !file.nextUID)
        return Fail(error, "the document lacks \"objects\", \"root\" or \"nextUID\""), nullptr;
    const UID nextUID = *file.nextUID;
    if (nextUID > DataBase::kLargestNextUID)
        return Fail(error, "\"nextUID\" " + std::to_string(nextUID) +
                               " leaves the document no room for new objects (at most " +
                               std::to_string(DataBase::kLargestNextUID) + ")"),
               nullptr;
    auto db = std::make_unique<DataBase>(file.name);
    // Make every object first, so that parts may name any of them.
    for (const FileOutline::Object& o : file.objects) {
        if (!o.uid || !o.cls || !o.hasParts)
            return Fail(error, "an object needs \"uid\", \"class\" and \"parts\""), nullptr;
        if (*o.uid >= nextUID)
            return Fail(error, "object " + std::to_string(*o.uid) + ": \"nextUID\" is not above its UID"), nullptr;
        if (!db->CreateWithUID(*o.uid, CurrentClass(*o.cls)))
            return Fail(error,
                        "object " + std::to_string(*o.uid) + ": unknown class " + Hex(*o.cls) + " or UID used twice"),
                   nullptr;
    }
    {
        JsonTextReadStream stream;
        JsonReader values(text);
        for (size_t i = 0; i < file.objects.size(); ++i) {
            const FileOutline::Object& o = file.objects[i];
            if (i + kAhead < file.objects.size()) db->Prefetch(*file.objects[i + kAhead].uid);
            std::string problem = ReadObjectParts(*db, file, o, text, values, stream);
            if (!problem.empty()) return Fail(error, problem), nullptr;
        }
    }
    const UID rootUID = *file.root;
    std::vector<FileOutline::Object>().swap(file.objects);
    std::vector<FileOutline::PartAt>().swap(file.partsAt);
    if (owned) std::string().swap(*owned);
    if (db->GetClass(rootUID) != kDocBoss) return Fail(error, "the root object is not a document"), nullptr;
    // What each part claims of the others, now that all are read.
    ReadCheck check(db.get());
    const std::vector<UID> uids = db->GetUIDs();
    for (size_t i = 0; i < uids.size(); ++i) {
        if (i + kAhead < uids.size()) db->Prefetch(uids[i + kAhead]);
        std::string problem = db->CheckParts(uids[i], check);
        if (!problem.empty()) return Fail(error, problem), nullptr;
    }
    db->SetRootUID(rootUID);
    db->SetNextUID(nextUID);
    db->SetModified(false);
    return db;
}

}  // namespace

std::unique_ptr<DataBase> DocumentFromJsonText(const std::string& text, std::string* error) {
    return ReadDocumentText(text, nullptr, error);
}

std::unique_ptr<DataBase> ReadDocumentFile(const std::filesystem::path& file, std::string* error) {
    std::string text;
    if (!ReadRegularFile(file, DocumentFileCap::Get(), &text, error)) return nullptr;
    auto db = ReadDocumentText(text, &text, error);
    if (!db && error) *error = file.string() + ": " + *error;
    return db;
}
