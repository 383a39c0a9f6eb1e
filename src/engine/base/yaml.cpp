/*
 * Parses YAML into a tree of nodes that know their file and line, and reads such nodes into C++
 * objects described by TypeInfo. Parse feeds the parser's events to Builder, which keeps a stack
 * of open lists and maps and attaches each finished node to its parent. Read then picks a reader
 * by the kind of type; records, lists, maps and inline references call Read again for their parts.
 * References by name are left to the caller's Linker. Errors leave through Fail, which puts the
 * place in front of the message.
 */
#include "engine/base/yaml.h"

#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>

// Builds the tree from the parser's events, which keep what its own nodes lose: duplicate keys and empty values.
class Yaml::Builder : public YAML::EventHandler {
public:
    // The view must be of the same text that the parser gets, because OnNull uses the parser's
    // positions as offsets into it. The root has a file and line from the start, so that Parse can
    // report an error before any node exists.
    Builder(std::string_view text, std::string fileName) : m_text(text) {
        root.m_file = std::make_shared<const std::string>(std::move(fileName));
        root.m_line = 1;
    }

    Yaml Node(Kind kind, const YAML::Mark& mark) const {
        Yaml node;
        node.m_kind = kind;
        // The parser counts lines from 0, messages from 1.
        node.m_line = mark.line + 1;
        node.m_file = root.m_file;
        return node;
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // The parser reports a missing value and a written null alike, so the source text decides.
        // In `tint: #ff0000` the # starts a comment and nothing is left as the value. The position
        // may be the end of the text, and the limit keeps substr from throwing.
        const std::string_view written = m_text.substr(std::min<std::size_t>(mark.pos, m_text.size()));
        if (!written.starts_with("null") && !written.starts_with('~')) {
            // An open key is the better place to report, as the parser may notice the missing
            // value further down.
            const bool hasKey = !m_open.empty() && m_open.back().key;
            (hasKey ? *m_open.back().key : Node(Kind::Null, mark)).Fail("empty value (a colour needs quotes)");
        }
        Place(Node(Kind::Null, mark), anchor, 1);
    }

    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto found = m_anchors.find(anchor);
        // Place records an anchor once its node is complete, so an alias within that node does not
        // find it yet.
        if (found == m_anchors.end()) Node(Kind::Null, mark).Fail("an alias inside its own anchor");
        // Checked before the copy is made, and summed over the whole document. If a is a list of
        // nine short scalars, it weighs 10; a list b of ten aliases to a weighs 101, and ten
        // aliases to b add 1010 to the 100 already counted.
        if ((m_aliasedWeight += found->second.weight) > kMostAliasedWeight)
            Node(Kind::Null, mark).Fail("aliases repeat too much");
        Place(found->second.node, YAML::NullAnchor, found->second.weight);
    }

    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& text) override {
        Yaml node = Node(Kind::Scalar, mark);
        node.m_scalar = text;
        // A long text counts as the number of nodes that would fill the same memory, so that
        // repeating it is limited too.
        Place(std::move(node), anchor, 1 + text.size() / sizeof(Yaml));
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        m_open.push_back({Node(Kind::Sequence, mark), anchor});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        m_open.push_back({Node(Kind::Map, mark), anchor});
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

    Yaml root;

private:
    // In nodes. Keeps a small hostile file from unfolding into a huge tree.
    static constexpr std::size_t kMostAliasedWeight = 200'000;
    // Shorter maps are searched from the start.
    static constexpr std::size_t kIndexedFrom = 16;

    // A list or map whose end has not come yet. The anchor table uses the same type for finished
    // nodes, where the key stays empty.
    struct Open {
        Yaml node;
        YAML::anchor_t anchor;
        // Starts at 1 for the node itself; Place adds the weight of each child, keys included.
        std::size_t weight = 1;
        // In a map, the key that has been read and still waits for its value.
        std::optional<Yaml> key;
    };

    void Close() {
        // Taken off the stack first, because Place treats the last open node as the parent.
        Open closed = std::move(m_open.back());
        m_open.pop_back();
        // Comes before Place, so that the copy kept for an anchor has the index as well.
        if (closed.node.IsMap()) IndexKeys(closed.node);
        Place(std::move(closed.node), closed.anchor, closed.weight);
    }

    // Sorting finds the duplicates of a long map in n log n steps, where a search for each key took n². The one
    // reported is the first key that is written again.
    static void IndexKeys(Yaml& map) {
        const std::vector<Yaml>& entries = map.m_children;
        if (entries.size() < kIndexedFrom) {
            for (std::size_t i = 1; i < entries.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (entries[j].m_key == entries[i].m_key) FailDuplicate(entries[i]);
            return;
        }
        auto byKey = std::make_shared<std::vector<std::uint32_t>>(entries.size());
        std::iota(byKey->begin(), byKey->end(), 0);
        // The sort is stable, so equal keys stay in file order and the later one of two neighbours
        // is the repetition. With keys b, a, b, a the order is 1, 3, 0, 2; the repetitions are 3
        // and 2, and entry 2 is reported.
        std::ranges::stable_sort(*byKey, {}, [&](std::uint32_t i) -> std::string_view { return entries[i].m_key; });
        std::size_t again = entries.size();
        for (std::size_t i = 1; i < byKey->size(); ++i)
            if (entries[(*byKey)[i]].m_key == entries[(*byKey)[i - 1]].m_key)
                again = std::min<std::size_t>(again, (*byKey)[i]);
        if (again < entries.size()) FailDuplicate(entries[again]);
        // Positions, unlike pointers, still hold when the node is copied or moved.
        map.m_byKey = std::move(byKey);
    }

    [[noreturn]] static void FailDuplicate(const Yaml& entry) { entry.Fail("duplicate key '" + entry.m_key + "'"); }

    void Place(Yaml node, YAML::anchor_t anchor, std::size_t weight) {
        // Copied before the node gets the key and line of its place in the parent, since an alias
        // may put it under another key.
        if (anchor != YAML::NullAnchor) m_anchors[anchor] = {node, anchor, weight};
        if (m_open.empty()) {
            root = std::move(node);
            return;
        }
        Open& parent = m_open.back();
        parent.weight += weight;
        if (parent.node.IsMap()) {
            if (!parent.key) {
                // Called for its check alone: a list, a map or a null as key fails here.
                node.Scalar();
                parent.key = std::move(node);
                return;
            }
            node.m_key = std::move(parent.key->m_scalar);
            // An entry reports errors at the line of its key, also when its value starts lower
            // down or comes from an alias.
            node.m_line = parent.key->m_line;
            parent.key.reset();
        }
        parent.node.m_children.push_back(std::move(node));
    }

    std::string_view m_text;
    std::vector<Open> m_open;
    std::map<YAML::anchor_t, Open> m_anchors;
    std::size_t m_aliasedWeight = 0;
};

Yaml Yaml::Parse(std::string_view text, std::string fileName) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Made before the size check, which needs the file name for its message.
    Builder builder(text, std::move(fileName));
    if (text.size() > kMostBytes)
        builder.root.Fail(fmt::format("{} bytes is more than a content file may hold", text.size()));
    std::istringstream stream{std::string(text)};
    try {
        // Reads the first document only. Without one, the root stays as the constructor left it.
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        // Gives the parser's own errors the same type and form as all others here.
        builder.Node(Kind::Null, error.mark).Fail(error.msg);
    }
    return std::move(builder.root);
}

const std::string& Yaml::Scalar() const {
    if (!IsScalar()) Fail("expected a single value");
    return m_scalar;
}

const std::vector<Yaml>& Yaml::Items() const {
    if (!IsSequence()) Fail("expected a list");
    return m_children;
}

const std::vector<Yaml>& Yaml::Entries() const {
    if (!IsMap()) Fail("expected a map");
    return m_children;
}

const Yaml* Yaml::Find(std::string_view key) const {
    if (m_byKey) {
        // The order must be the one that IndexKeys sorted by. lower_bound stops at the first key
        // not less than the one sought, so equality is still to be checked.
        const auto found = std::ranges::lower_bound(
            *m_byKey, key, {}, [this](std::uint32_t i) -> std::string_view { return m_children[i].m_key; });
        return found != m_byKey->end() && m_children[*found].m_key == key ? &m_children[*found] : nullptr;
    }
    // Entries makes this fail on a node that is no map, while a missing key gives null. The
    // pointer leads into this node and lasts no longer than its children.
    for (const Yaml& entry : Entries())
        if (entry.m_key == key) return &entry;
    return nullptr;
}

std::string Yaml::Where() const {
    return fmt::format("{}:{}", m_file ? *m_file : "?", m_line);
}

void Yaml::Fail(std::string_view message) const {
    // Callers count on this never returning: OnAlias uses its search result right after the check.
    throw ContentError(fmt::format("{}: {}", Where(), message));
}

// The new node keeps the place for error messages but neither key nor children.
Yaml Yaml::WithScalar(std::string text) const {
    Yaml node;
    node.m_kind = Kind::Scalar;
    node.m_line = m_line;
    node.m_file = m_file;
    node.m_scalar = std::move(text);
    return node;
}

namespace {

template <class Number>
Number ReadNumber(const Yaml& node) {
    const std::string& text = node.Scalar();
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be the number: `12px` leaves a rest, `1.5` read as an integer stops at
    // the point, and a number out of range sets the error. A leading plus or space is refused too.
    if (error != std::errc() || end != text.data() + text.size())
        node.Fail(fmt::format("'{}' is not {}", text, std::is_integral_v<Number> ? "a whole number" : "a number"));
    return number;
}

bool ReadBool(const Yaml& node) {
    if (node.Scalar() != "true" && node.Scalar() != "false") node.Fail("expected true or false");
    return node.Scalar() == "true";
}

int ReadEnum(const Yaml& node, const TypeInfo& type) {
    const std::string& text = node.Scalar();
    if (type.enumNames)
        if (const std::optional<int> value = type.enumNames->Parse(text)) return *value;
    // Chooses the message: `Rde` is reported as an unknown name, while `7` or a lone minus goes on
    // to be read as a number.
    if (text.find_first_not_of("-0123456789") != std::string::npos)
        node.Fail(fmt::format("'{}' is no name of {}", text, ReadableTypeName(*type.id)));
    return ReadNumber<int>(node);
}

// One number stands for all; what a short list leaves out is `padding`.
Vec4 ReadFloats(const Yaml& node, int least, int most, float padding = 0) {
    // `2` gives (2, 2, 2, 2), of which the caller takes as many as it needs. In a list, [1, 2]
    // read as a Vec3 becomes (1, 2, 0).
    if (node.IsScalar()) return Vec4(ReadNumber<float>(node));
    const int count = static_cast<int>(node.Items().size());
    if (count < least || count > most) node.Fail(fmt::format("expected {} numbers", most));
    Vec4 numbers(padding);
    for (int i = 0; i < count; ++i) numbers[i] = ReadNumber<float>(node.Items()[i]);
    return numbers;
}

Color ReadColor(const Yaml& node) {
    if (node.IsSequence()) {
        // Alpha may be left out and is then 1: [0.2, 0.4, 0.6] is opaque.
        const Vec4 channels = ReadFloats(node, 3, 4, 1);
        return {channels.x, channels.y, channels.z, channels.w};
    }
    const std::optional<Color> color = Color::Parse(node.Scalar());
    if (!color) node.Fail("'" + node.Scalar() + "' is not a colour");
    return *color;
}

Rect ReadRect(const Yaml& node) {
    const Vec4 numbers = ReadFloats(node, 4, 4);
    return {numbers.x, numbers.y, numbers.z, numbers.w};
}

void ReadRecord(const Yaml& node, const TypeInfo& type, void* record, const Yaml::Linker& link) {
    // Fields that the file does not name are not touched and keep what the record held before.
    for (const Yaml& entry : node.Entries()) {
        const FieldInfo* field = type.FindField(entry.Key());
        if (!field) entry.Fail(fmt::format("{} has no field '{}'", ReadableTypeName(*type.id), entry.Key()));
        entry.Read(field->type(), field->In(record), link);
    }
    if (!type.afterRead) return;
    // A record that refuses what it was given is an error at its own place in the file.
    try {
        // Runs after all fields are read. The try covers nothing else, because errors from the
        // fields carry their place already and would get a second one.
        type.afterRead(record);
    } catch (const ContentError& error) {
        node.Fail(error.what());
    }
}

void ReadList(const Yaml& node, const TypeInfo& type, void* list, const Yaml::Linker& link) {
    // Anything but a list counts as a list of one, so a single record can stand without a dash.
    const std::span<const Yaml> items = node.IsSequence() ? std::span(node.Items()) : std::span(&node, 1);
    type.remake(list, items.size());
    for (std::size_t i = 0; i < items.size(); ++i) items[i].Read(type.element(), type.at(list, i), link);
}

void ReadMap(const Yaml& node, const TypeInfo& type, void* map, const Yaml::Linker& link) {
    type.remake(map, 0);
    // Keys are unique by now, since IndexKeys has refused duplicates, so no entry is read twice.
    for (const Yaml& entry : node.Entries()) entry.Read(type.element(), type.entry(map, entry.Key()), link);
}

void ReadInlineRef(const Yaml& node, const TypeInfo& type, void* ref, const Yaml::Linker& link) {
    std::shared_ptr<void> target = type.element().create();
    // The reference is set after the target has been read in full. If reading throws, the
    // reference has not been changed and the new object is released.
    node.Read(type.element(), target.get(), link);
    type.point(ref, std::move(target));
}

// The cast is unchecked: T must be exactly the type that `to` points at, which is why the cases in
// Read convert before they call this.
template <class T>
void Store(void* to, T value) {
    *static_cast<T*>(to) = std::move(value);
}

}  // namespace

void Yaml::Read(const TypeInfo& type, void* value, const Linker& link) const {
    // Types that cannot be reset go on to the switch, where a null fails in readers that want a
    // scalar, list or map.
    if (IsNull() && type.reset) return type.reset(value);
    switch (type.kind) {
        case TypeKind::Bool: return Store(value, ReadBool(*this));
        case TypeKind::Int: return Store(value, ReadNumber<int>(*this));
        case TypeKind::Long: return Store(value, ReadNumber<int64_t>(*this));
        case TypeKind::Float: return Store(value, ReadNumber<float>(*this));
        case TypeKind::Double: return Store(value, ReadNumber<double>(*this));
        // ReadEnum returns an int and Store writes an int, so enums described this way must have
        // that size.
        case TypeKind::Enum: return Store(value, ReadEnum(*this, type));
        case TypeKind::Text: return Store(value, Text(Scalar()));
        case TypeKind::String: return Store(value, Scalar());
        case TypeKind::Vec2: return Store(value, Vec2(ReadFloats(*this, 2, 2)));
        case TypeKind::Vec3: return Store(value, Vec3(ReadFloats(*this, 2, 3)));
        case TypeKind::Vec4: return Store(value, ReadFloats(*this, 4, 4));
        case TypeKind::Color: return Store(value, ReadColor(*this));
        case TypeKind::Rect: return Store(value, ReadRect(*this));
        case TypeKind::Record: return ReadRecord(*this, type, value, link);
        case TypeKind::List: return ReadList(*this, type, value, link);
        case TypeKind::Map: return ReadMap(*this, type, value, link);
        case TypeKind::Ref:
            // A list or map here is the target itself, written in place, if its type can be
            // created. A scalar is left to the linker, as handles are.
            if (!IsScalar() && type.element().create) return ReadInlineRef(*this, type, value, link);
            [[fallthrough]];
        case TypeKind::Handle:
        case TypeKind::Handlers:
            if (link) return link(*this, type, value);
            break;
        case TypeKind::Asset:
        case TypeKind::Value: break;
    }
    // Reached by the kinds that break out above, and by references, handles and handlers when the
    // caller gave no linker.
    Fail(ReadableTypeName(*type.id) + " cannot be written this way here");
}
