#include "host/document/detail/DocumentFile.h"

#include <boost/json.hpp>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/document/DocumentIDs.h"
#include "host/document/detail/DocumentFileCap.h"
#include "host/document/detail/ReadCheck.h"
#include "host/files/FileContents.h"

namespace json = boost::json;

namespace {

std::string Hex(uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", v);
    return buffer;
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::optional<uint32_t> ToID(const json::value* v) {
    if (!v) return std::nullopt;
    if (v->is_int64() && v->as_int64() >= 0 && v->as_int64() <= 0xFFFFFFFF) return uint32_t(v->as_int64());
    if (v->is_string()) {
        std::string s(v->as_string());
        char* end = nullptr;
        unsigned long long n = std::strtoull(s.c_str(), &end, 0);
        if (!s.empty() && end && *end == 0 && n <= 0xFFFFFFFFull) return uint32_t(n);
    }
    return std::nullopt;
}

// A class number as this version knows it.
ClassID CurrentClass(uint32_t cls) { return ClassID(cls) == kGroupItemBossBefore0x401 ? kGroupItemBoss : ClassID(cls); }

// Each number of the JSON text, in the order written (strings passed over).
std::vector<std::string_view> NumberTexts(std::string_view text) {
    std::vector<std::string_view> numbers;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            size_t end = i + 1;
            while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
                ++end;
            numbers.push_back(text.substr(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
    return numbers;
}

// The value's numbers in the order of its text (objects keep their order).
void CollectNumbers(json::value& v, std::vector<json::value*>& out) {
    if (json::array* a = v.if_array())
        for (json::value& e : *a) CollectNumbers(e, out);
    else if (json::object* o = v.if_object())
        for (auto& member : *o) CollectNumbers(member.value(), out);
    else if (v.is_number())
        out.push_back(&v);
}

// Boost.JSON's parser may read a double one unit in the last place off the
// number written (the writer gives the shortest text that reads back
// exactly), so a saved document would open with other coordinates: each
// double is read again from its text, which std::from_chars rounds right.
// A text whose numbers do not pair up with the value's (a repeated key)
// keeps what the parser read.
void ReadDoublesExactly(json::value& doc, std::string_view text) {
    const std::vector<std::string_view> written = NumberTexts(text);
    std::vector<json::value*> numbers;
    CollectNumbers(doc, numbers);
    if (numbers.size() != written.size()) return;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!numbers[i]->is_double()) continue;
        double d = 0;
        const auto [end, ec] = std::from_chars(written[i].data(), written[i].data() + written[i].size(), d);
        if (ec == std::errc() && end == written[i].data() + written[i].size()) *numbers[i] = d;
    }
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
    const std::string text = json::serialize(DocumentToJson(db)) + "\n";
    // A larger file would not open again.
    if (const size_t cap = DocumentFileCap::Get(); text.size() > cap)
        return Fail(error, file.string() + ": the document takes " + std::to_string(text.size()) +
                               " bytes, more than a document file may hold (" + std::to_string(cap) +
                               "), so it is not saved");
    return ReplaceFileContents(file, text, error);
}

std::unique_ptr<DataBase> DocumentFromJsonText(const std::string& text, std::string* error) {
    json::value doc;
    std::error_code ec;
    doc = json::parse(text, ec);
    if (ec) return Fail(error, "not JSON: " + ec.message()), nullptr;
    ReadDoublesExactly(doc, text);
    const json::object* root = doc.if_object();
    const json::value* format = root ? root->if_contains("format") : nullptr;
    if (!format || !format->is_string() || format->as_string() != kDocumentFormat)
        return Fail(error, "not a document of this program"), nullptr;
    const json::value* version = root->if_contains("version");
    if (!version || !version->is_int64() || version->as_int64() < 1 || version->as_int64() > kDocumentFormatVersion)
        return Fail(error, "unsupported document version"), nullptr;
    const json::value* objects = root->if_contains("objects");
    auto rootUID = ToID(root->if_contains("root"));
    auto nextUID = ToID(root->if_contains("nextUID"));
    if (!objects || !objects->is_array() || !rootUID || !nextUID)
        return Fail(error, "the document lacks \"objects\", \"root\" or \"nextUID\""), nullptr;
    if (*nextUID > DataBase::kLargestNextUID)
        return Fail(error, "\"nextUID\" " + std::to_string(*nextUID) +
                               " leaves the document no room for new objects (at most " +
                               std::to_string(DataBase::kLargestNextUID) + ")"),
               nullptr;
    const json::value* name = root->if_contains("name");
    auto db = std::make_unique<DataBase>(name && name->is_string() ? std::string(name->as_string()) : "");
    // Make every object first, so that parts may name any of them.
    for (const json::value& v : objects->as_array()) {
        const json::object* o = v.if_object();
        auto uid = ToID(o ? o->if_contains("uid") : nullptr);
        auto cls = ToID(o ? o->if_contains("class") : nullptr);
        const json::value* parts = o ? o->if_contains("parts") : nullptr;
        if (!uid || !cls || !parts || !parts->is_object())
            return Fail(error, "an object needs \"uid\", \"class\" and \"parts\""), nullptr;
        if (*uid >= *nextUID)
            return Fail(error, "object " + std::to_string(*uid) + ": \"nextUID\" is not above its UID"), nullptr;
        if (!db->CreateWithUID(*uid, CurrentClass(*cls)))
            return Fail(error,
                        "object " + std::to_string(*uid) + ": unknown class " + Hex(*cls) + " or UID used twice"),
                   nullptr;
    }
    for (const json::value& v : objects->as_array()) {
        const json::object& o = v.as_object();
        std::string problem = db->ReadParts(*ToID(o.if_contains("uid")), o.at("parts").as_object());
        if (!problem.empty()) return Fail(error, problem), nullptr;
    }
    if (db->GetClass(*rootUID) != kDocBoss) return Fail(error, "the root object is not a document"), nullptr;
    // What each part claims of the others, now that all are read.
    ReadCheck check(db.get());
    for (UID uid : db->GetUIDs()) {
        std::string problem = db->CheckParts(uid, check);
        if (!problem.empty()) return Fail(error, problem), nullptr;
    }
    db->SetRootUID(*rootUID);
    db->SetNextUID(*nextUID);
    db->SetModified(false);
    return db;
}

std::unique_ptr<DataBase> ReadDocumentFile(const std::filesystem::path& file, std::string* error) {
    std::string text;
    if (!ReadRegularFile(file, DocumentFileCap::Get(), &text, error)) return nullptr;
    auto db = DocumentFromJsonText(text, error);
    if (!db && error) *error = file.string() + ": " + *error;
    return db;
}
