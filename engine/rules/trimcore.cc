// The rule set's tables: per-tag rules, colour attributes and colour
// definitions, and their name forms.
#include "rules/trimcore.h"

#include <stdexcept>

#include "ascii.h"
#include "rules/page_kind.h"

namespace HTML {

namespace {

// A colour name is written into pages as an attribute value, without quotes
// when the settings say so: only ASCII letters and digits are safe there.
bool isSafeColorName(const std::string& name) {
  // An empty name is refused, and so is any byte outside A-Z, a-z and 0-9: "red2" passes and
  // "dark-red" fails.
  if (name.empty()) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Works on its own copy of the name, so the caller's string is never changed.
std::string lowered(std::string name, bool lower) {
  if (lower) trimlet::asciiLowerInPlace(name);
  return name;
}

// "<name" → name.
std::string nameFromWithLT(const std::string& text) {
  // Only the first byte is dropped: "<div" gives "div", while a trailing ">" would stay. Empty
  // text throws.
  if (text.empty()) throw std::out_of_range("opening-tag text is empty");
  return text.substr(1);
}

// "</name>" or "</name" → name.
std::string nameFromClose(const std::string& text) {
  // "</b>" gives n = 3 and the name "b", while "</" and "</>" both give an empty name. Texts
  // shorter than two bytes throw.
  if (text.size() < 2) throw std::out_of_range("closing-tag text is shorter than \"</\"");
  std::size_t n = text.size();
  if (text.back() == '>') --n;
  return text.substr(2, n >= 2 ? n - 2 : 0);
}

// Stops a tag name inside a comment: control bytes, blank, high bytes, ">"
// and "/".
bool endsCommentTagName(unsigned char c) { return c <= 32 || c >= 128 || c == '>' || c == '/'; }

}  // namespace

// An empty name turns the change off but still writes the texts, such as "<" and "</>".
void Trimcore::TagInfo::setChangeTo(const std::string& newName) {
  change = !newName.empty();
  tagTo = newName;
  tagWithLTTo = "<" + newName;
  closeTagTo = "</" + newName + ">";
}

Trimcore::exception::~exception() = default;

// The default text's result is not checked, and any error message is discarded.
Trimcore::Trimcore() {
  std::string error;
  parseFragmentDelimiters(kDefaultFragmentDelimiters, templateDelimiters, error);
}

Trimcore::Trimcore(const Trimcore& other) { copyFrom(other); }

// The self-test matters because copyFrom starts with clearTags, which would delete this object's
// own tag entries before they could be copied.
Trimcore& Trimcore::operator=(const Trimcore& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

Trimcore::~Trimcore() { clearTags(); }

// Each tag entry is copied into a new TagInfo through lazyCreateTagInfo, so this object owns its
// own entries and its filter and by-id index are rebuilt. The other fields are copied by value.
void Trimcore::copyFrom(const Trimcore& other) {
  clearTags();
  for (const auto& [name, info] : other.tags) *lazyCreateTagInfo(name) = *info;
  colorAttributes = other.colorAttributes;
  colorAttributeFilter = other.colorAttributeFilter;
  colorsByValue = other.colorsByValue;
  colorsByName = other.colorsByName;
  compressComments = other.compressComments;
  deleteComments = other.deleteComments;
  convertColors = other.convertColors;
  deleteDoubleSpaces = other.deleteDoubleSpaces;
  deleteCRLF = other.deleteCRLF;
  deleteQuotesFromValues = other.deleteQuotesFromValues;
  laterRules = other.laterRules;
  blockSpaceAlways = other.blockSpaceAlways;
  fileReading = other.fileReading;
  templateDelimiters = other.templateDelimiters;
  keptCommentPrefixes = other.keptCommentPrefixes;
}

// The Fragment and Document settings decide on their own. Only ByRule looks at the input, and then
// only when kPartials is on.
bool Trimcore::readsAsFragment(std::string_view input) const {
  switch (fileReading) {
    case trimlet::FileReading::Fragment:
      return true;
    case trimlet::FileReading::Document:
      return false;
    case trimlet::FileReading::ByRule:
      break;
  }
  return isOn(trimlet::Rule::kPartials) && isFragment(input);
}

const std::vector<std::string_view>& Trimcore::ruleNames() {
  // Built on the first call from kRules in table order; the returned reference stays valid from
  // then on.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const trimlet::RuleRow& row : trimlet::kRules) list.push_back(row.name);
    return list;
  }();
  return names;
}

// An unknown name changes nothing and returns false.
bool Trimcore::setRuleByName(std::string_view name, bool on) {
  const trimlet::RuleRow* row = trimlet::findRule(name);
  if (row) setOn(row->rule, on);
  return row != nullptr;
}

bool Trimcore::setTemplateDelimiters(std::string_view text, std::string& error) {
  // The pairs are parsed into a local list, so a failed parse leaves templateDelimiters as they
  // were.
  std::vector<FragmentDelimiters> pairs;
  if (!parseFragmentDelimiters(text, pairs, error)) return false;
  templateDelimiters = std::move(pairs);
  return true;
}

// The by-id index is reset along with the map, so that it keeps no pointers to the entries just
// deleted.
void Trimcore::clearTags() {
  for (auto& entry : tags) delete entry.second;
  tags.clear();
  tagFilter.clear();
  tagsById.fill(nullptr);
}

void Trimcore::indexTag(std::string_view name, const TagInfo* info) {
  // Only a name in lower case is the one findTagLowering() finds.
  const ElementId id = elementId(name);
  // Names with no known element id live only in the map.
  if (id != ElementId::Other && name == elementName(id)) tagsById[static_cast<std::size_t>(id)] = info;
}

// Unknown names yield defaultTagInfo, so the is… queries read its flags for them.
Trimcore::TagInfo* Trimcore::getTagInfo(const std::string& name) {
  auto it = tags.find(name);
  return it == tags.end() ? &defaultTagInfo : it->second;
}

const Trimcore::TagInfo& Trimcore::findTag(std::string_view name) const {
  auto it = tags.find(name);
  return it == tags.end() ? defaultTagInfo : *it->second;
}

namespace {

// A name lower-cased on the stack when it is short, as names in rule tables
// are, and in `scratch` otherwise.
class LoweredName {
 public:
  // Names longer than 32 bytes are lowered into scratch, so the view lasts only as long as scratch
  // is left alone. Shorter names point into m_bytes, which is why copying is deleted.
  LoweredName(std::string_view name, std::string& scratch) {
    if (name.size() > sizeof m_bytes) {
      m_name = trimlet::asciiLowerInto(name, scratch);
      return;
    }
    for (std::size_t i = 0; i < name.size(); ++i) m_bytes[i] = trimlet::asciiLower(name[i]);
    m_name = std::string_view(m_bytes, name.size());
  }
  LoweredName(const LoweredName&) = delete;
  LoweredName& operator=(const LoweredName&) = delete;

  std::string_view view() const { return m_name; }

 private:
  char m_bytes[32];
  std::string_view m_name;
};

}  // namespace

const Trimcore::TagInfo& Trimcore::findTagLowering(std::string_view name, std::string& scratch) const {
  // A name that the filter rules out returns the default without being lowered.
  if (!tagFilter.mayContain(name, true)) return defaultTagInfo;
  const LoweredName lowered(name, scratch);
  return findTag(lowered.view());
}

bool Trimcore::isColorAttributeLowered(std::string_view name, std::string& scratch) const {
  const LoweredName lowered(name, scratch);
  return colorAttributes.find(lowered.view()) != colorAttributes.end();
}

// Returns the existing entry for the name, or else creates one, adding the name to the filter and
// the by-id index. The map owns the new pointer until clearTags deletes it.
Trimcore::TagInfo* Trimcore::lazyCreateTagInfo(const std::string& name) {
  auto it = tags.find(name);
  if (it != tags.end()) return it->second;
  tagFilter.add(name);
  TagInfo* info = tags.emplace(name, new TagInfo()).first->second;
  indexTag(name, info);
  return info;
}

// Lowering is done on the copied name: ("DIV", true) looks up "div".
bool Trimcore::isDeletingTag(std::string name, bool lower) { return getTagInfo(lowered(name, lower))->deleting; }
bool Trimcore::isDeletingTagWithLT(const std::string& text, bool lower) {
  return isDeletingTag(nameFromWithLT(text), lower);
}
bool Trimcore::isDeletingCloseTag(const std::string& text, bool lower) {
  return isDeletingTag(nameFromClose(text), lower);
}
void Trimcore::addDeletingTag(std::string name, bool lower) {
  lazyCreateTagInfo(lowered(name, lower))->deleting = true;
}

bool Trimcore::isSuppressedRemoveCommentTag(std::string name, bool lower) {
  return getTagInfo(lowered(name, lower))->suppressedRemoveComment;
}
bool Trimcore::isSuppressedRemoveCommentTagWithLT(std::string text, bool lower) {
  return isSuppressedRemoveCommentTag(nameFromWithLT(text), lower);
}
void Trimcore::addSuppressedRemoveCommentTag(std::string name, bool lower) {
  lazyCreateTagInfo(lowered(name, lower))->suppressedRemoveComment = true;
}

bool Trimcore::isNotCompressTag(std::string name, bool lower) { return getTagInfo(lowered(name, lower))->notCompress; }
bool Trimcore::isNotCompressTagWithLT(std::string text, bool lower) {
  return isNotCompressTag(nameFromWithLT(text), lower);
}
void Trimcore::addNotCompressTag(std::string name, bool lower) {
  lazyCreateTagInfo(lowered(name, lower))->notCompress = true;
}

bool Trimcore::isChangeTag(std::string name, bool lower) { return getTagInfo(lowered(name, lower))->change; }
bool Trimcore::isChangeTagWithLT(std::string text, bool lower) { return isChangeTag(nameFromWithLT(text), lower); }
// Unlike its siblings, this one ignores lower and looks the name up exactly as it stands.
bool Trimcore::isChangeCloseTag(std::string text, bool /*lower*/) { return getTagInfo(nameFromClose(text))->change; }

// Both the source and the destination are lowered when lower is set.
void Trimcore::addChangeTag(std::string source, std::string dest, bool lower) {
  lazyCreateTagInfo(lowered(source, lower))->setChangeTo(lowered(dest, lower));
}

std::string Trimcore::changeTagTo(std::string name, bool lower) {
  name = lowered(name, lower);
  const TagInfo* info = getTagInfo(name);
  return info->change ? info->tagTo : name;
}

// When no change applies, the text comes back exactly as given, not lowered.
std::string Trimcore::changeTagWithLTTo(std::string text, bool lower) {
  const TagInfo* info = getTagInfo(lowered(nameFromWithLT(text), lower));
  return info->change ? "<" + info->tagTo : text;
}

// With lower set and "b" changed to "strong", "</B>" gives "</strong>".
std::string Trimcore::changeCloseTagTo(std::string text, bool lower) {
  const TagInfo* info = getTagInfo(lowered(nameFromClose(text), lower));
  return info->change ? "</" + info->tagTo + ">" : text;
}

bool Trimcore::isConsistSuppressedRemoveCommentTag(const std::string& comment) {
  // This looks only between "<!--" and "-->". A comment under 8 bytes ("<!---->" is 7) has no room
  // for a "<" and a name.
  if (comment.size() < 8) return false;
  const std::size_t end = comment.size() - 3;  // the closing "-->" is never looked at
  std::size_t i = 4;                           // just after "<!--"
  while (i < end) {
    if (comment[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t start = ++i;
    while (i < end && !endsCommentTagName(static_cast<unsigned char>(comment[i]))) ++i;
    if (i > start && isSuppressedRemoveCommentTag(comment.substr(start, i - start), true)) return true;
  }
  return false;
}

void Trimcore::addColorAttribute(std::string name, bool lower) {
  // The lowered name goes into both the filter and the set.
  name = lowered(name, lower);
  colorAttributeFilter.add(name);
  colorAttributes.insert(std::move(name));
}

bool Trimcore::isColorAttribute(std::string name, bool lower) {
  return colorAttributes.count(lowered(name, lower)) != 0;
}

// lower is not used: the name is stored as given.
void Trimcore::addColorDef(const std::string& name, unsigned long value, bool /*lower*/) {
  // A name that would break the pages using it defines nothing, and leaves
  // the name already given to the value in use.
  if (!isSafeColorName(name)) return;
  // Both maps are written over, so a value defined again takes the new name.
  colorsByValue[value] = name;
  colorsByName[name] = value;
}

void Trimcore::deleteColorDef(unsigned long value) {
  auto it = colorsByValue.find(value);
  if (it == colorsByValue.end()) return;
  // The name is erased first because it is read from the entry before that entry is erased. An
  // unknown value changes nothing.
  colorsByName.erase(it->second);
  colorsByValue.erase(it);
}

void Trimcore::clearColorDefs() {
  colorsByValue.clear();
  colorsByName.clear();
}

}  // namespace HTML
