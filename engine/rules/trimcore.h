// The rule set: everything that decides how HTML is rewritten during one
// batch, and the optimizing pass that applies it to one input.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/output.h"
#include "rules/element_traits.h"
#include "rules/name_filter.h"
#include "rules/rule_list.h"
#include "rules/template_fragments.h"
#include "trimlet_export.h"

namespace cpp_ptk {
class FileStringProviderFullRead;
class Token;
}  // namespace cpp_ptk

namespace DXml {
class Document;
class Node;
}  // namespace DXml

namespace HTML {

template <class TTokens>
class OptimizingPass;

class TRIMLET_API Trimcore {
 public:
  // Per-tag rules. change, tagTo, tagWithLTTo and closeTagTo are written
  // only by setChangeTo, so they always agree.
  struct TRIMLET_API TagInfo {
    bool deleting = false;
    bool suppressedRemoveComment = false;
    bool notCompress = false;
    bool change = false;
    std::string tagTo;
    std::string tagWithLTTo;
    std::string closeTagTo;

    void setChangeTo(const std::string& newName);
  };

  // Raised only by colour parsing, with an empty message and code 0.
  class TRIMLET_API exception {
   public:
    exception(const std::string& message, int code) : m_message(message), m_code(code) {}
    virtual ~exception();
    const std::string& getMessage() const { return m_message; }
    int getCode() const { return m_code; }

   private:
    std::string m_message;
    int m_code;
  };

  using TagMap = std::map<std::string, TagInfo*, std::less<>>;

  Trimcore();
  Trimcore(const Trimcore& other);
  Trimcore& operator=(const Trimcore& other);
  virtual ~Trimcore();

  void init() {}
  static void writeTags(char* /*fileName*/) {}
  // Empties the tag table; switches, colours and colour attributes stay.
  void clear() { clearTags(); }

  bool isCompressComments() const { return compressComments; }
  bool isDeleteComments() const { return deleteComments; }
  bool isConvertColors() const { return convertColors; }
  bool isDeleteQuotes() const { return deleteQuotesFromValues; }

  // The settings document fills the switches; hosts that build a rule set
  // by hand set them here.
  void setCompressComments(bool on) { compressComments = on; }
  void setDeleteComments(bool on) { deleteComments = on; }
  void setConvertColors(bool on) { convertColors = on; }
  void setDeleteQuotes(bool on) { deleteQuotesFromValues = on; }

  // The rules of kRules (rules/rule_list.h); each is off unless the
  // settings turn it on.
  bool isOn(trimlet::Rule rule) const { return laterRules[rule]; }
  void setOn(trimlet::Rule rule, bool on) {
    laterRules[rule] = on;
    if (rule == trimlet::Rule::kBlockWhiteSpace) blockSpaceAlways = false;
  }

  // The command-line names of those rules ("char-refs", ...), in the order
  // of the settings document.
  static const std::vector<std::string_view>& ruleNames();
  // Turns the rule of that command-line name on or off; false for a name
  // that names no rule.
  bool setRuleByName(std::string_view name, bool on);

  // The rule for white space between blocks, turned on without the proof
  // from the page's style sheets ("always"): it then drops that white space
  // on every page. Turning the rule off, or on by setOn() or
  // setRuleByName(), clears it.
  bool isBlockSpaceAlways() const { return isOn(trimlet::Rule::kBlockWhiteSpace) && blockSpaceAlways; }
  void setBlockSpaceAlways(bool always) {
    setOn(trimlet::Rule::kBlockWhiteSpace, always || isOn(trimlet::Rule::kBlockWhiteSpace));
    blockSpaceAlways = always;
  }

  // How files are read: by the partials rule, or every one as a fragment or
  // as a page (see trimlet::FileReading).
  trimlet::FileReading getFileReading() const { return fileReading; }
  void setFileReading(trimlet::FileReading reading) { fileReading = reading; }
  // Whether the pass reads `input` as a fragment: nothing at its end is
  // left out, and the white space at its two ends stays.
  bool readsAsFragment(std::string_view input) const;

  // The delimiters of template fragments, in their text form.
  const std::vector<FragmentDelimiters>& getTemplateDelimiters() const { return templateDelimiters; }
  std::string getTemplateDelimitersText() const { return formatFragmentDelimiters(templateDelimiters); }
  // Returns false and says why in `error`, keeping the delimiters in force,
  // for a text that does not read as delimiters.
  bool setTemplateDelimiters(std::string_view text, std::string& error);
  // Comments whose inside starts with one of these prefixes are
  // instructions rather than remarks (server-side includes, conditional
  // comments, licences): they are written as they came, never removed or
  // compressed. Empty unless set here or by the settings document.
  void setKeptCommentPrefixes(std::vector<std::string> prefixes) { keptCommentPrefixes = std::move(prefixes); }
  const std::vector<std::string>& getKeptCommentPrefixes() const { return keptCommentPrefixes; }
  // Whether a comment ("<!--" and what follows) starts with a kept prefix.
  // Only a whole comment counts, ended by "-->" or by "--!>" as a parser
  // ends it: a piece the scanner split off, kept while the rest goes, could
  // swallow the page up to a later "-->".
  bool isKeptComment(std::string_view comment) const {
    if (!comment.starts_with("<!--") || !(comment.ends_with("-->") || comment.ends_with("--!>"))) return false;
    comment.remove_prefix(4);
    for (const std::string& prefix : keptCommentPrefixes)
      if (!prefix.empty() && comment.starts_with(prefix)) return true;
    return false;
  }

  // The entry stored under exactly this name, or the default entry.
  TagInfo* getTagInfo(const std::string& name);

  // Tag queries and setters. The plain form takes a bare name, the WithLT
  // form an opening-tag text ("<b"), the Close form a closing-tag text
  // ("</b>" or "</b"); `lower` lower-cases the name first.
  bool isDeletingTag(std::string name, bool lower);
  bool isDeletingTagWithLT(const std::string& text, bool lower);
  bool isDeletingCloseTag(const std::string& text, bool lower);
  void addDeletingTag(std::string name, bool lower);
  bool isSuppressedRemoveCommentTag(std::string name, bool lower);
  bool isSuppressedRemoveCommentTagWithLT(std::string text, bool lower);
  void addSuppressedRemoveCommentTag(std::string name, bool lower);
  bool isNotCompressTag(std::string name, bool lower);
  bool isNotCompressTagWithLT(std::string text, bool lower);
  void addNotCompressTag(std::string name, bool lower);
  bool isChangeTag(std::string name, bool lower);
  bool isChangeTagWithLT(std::string text, bool lower);
  // The Close form is looked up byte for byte, whatever `lower` says.
  bool isChangeCloseTag(std::string text, bool lower);

  void addChangeTag(std::string source, std::string dest, bool lower);
  std::string changeTagTo(std::string name, bool lower);
  std::string changeTagWithLTTo(std::string text, bool lower);
  std::string changeCloseTagTo(std::string text, bool lower);

  // Whether a comment hides an opening tag whose comment must be kept.
  bool isConsistSuppressedRemoveCommentTag(const std::string& comment);

  void addColorAttribute(std::string name, bool lower);
  bool isColorAttribute(std::string name, bool lower);

  // Colour definitions; the name is stored as given.
  void addColorDef(const std::string& name, unsigned long value, bool lower);
  void addColorDef(const std::string& name, const std::string& value, bool lower);
  void deleteColorDef(unsigned long value);
  void clearColorDefs();

  // Attribute values and colours.
  std::string deleteQuotes(const std::string& value);
  std::string formatAttribute(const std::string& value);
  unsigned long strColorToRGB(const std::string& value, bool lower);
  std::string rgbToShortStr(unsigned long number);
  std::string rgbToHexStr(unsigned long number);
  std::string changeColor(const std::string& value);

  // Settings document.
  void loadFromFile(const std::string& path);
  // Loads the default settings that the build ships as cfg.xml.
  void loadDefaults();
  // A root that is not "Trimlet", a switch that is neither true nor false, a
  // tag renamed to what is no element name or template delimiters that do
  // not pair up raise DXml::Exception naming the element; the rule set is
  // then left half loaded, to be dropped.
  void loadFromXML(DXml::Node* root);
  void toXML(DXml::Document* document);

  // The optimizing pass over a whole file into a new output file.
  void process(cpp_ptk::FileStringProviderFullRead& source, const std::string& outputFileName);
  // The pass over a text held in memory, into a new output file.
  void process(const std::string& text, const std::string& outputFileName);
  // The pass over a whole file, or a text, into `result` instead of a file,
  // for callers that write the result themselves.
  void processInto(cpp_ptk::FileStringProviderFullRead& source, std::string& result);
  void processInto(const std::string& text, std::string& result);
  // The pass over a text held in memory, into a sink that the caller owns.
  // A failed write raises lib::LibException code 6 with the sink's reason.
  void process(const std::string& text, lib::OutputSink& sink);
  // The pass over a text, into the sink of the pass in progress (nowhere
  // outside one).
  void process(const std::string& text);
  // Whether a white-space run that becomes `space` (' ' or '\n') must stay
  // between two tokens.
  bool isNeedSpace(cpp_ptk::Token* prev, char space, cpp_ptk::Token* next, bool lower);

  // Read access for hosts and tests.
  const TagMap& getTags() const { return tags; }
  const std::set<std::string, std::less<>>& getColorAttributes() const { return colorAttributes; }
  const std::map<unsigned long, std::string>& getColorsByValue() const { return colorsByValue; }
  const std::map<std::string, unsigned long>& getColorsByName() const { return colorsByName; }

 protected:
  TagInfo* lazyCreateTagInfo(const std::string& name);
  void clearTags();

 private:
  template <class TTokens>
  friend class OptimizingPass;
  // The pass over a source whose bytes were checked, into the output as it
  // is, and into a sink.
  template <class TProvider>
  void passOver(TProvider& source);
  template <class TProvider>
  void passInto(TProvider& source, lib::OutputSink& sink);
  // The pass over a text without a byte 0, into the output as it is.
  void passOverText(const std::string& text);
  // `joinsText`: the comment stands between two pieces of text that would
  // run together without it.
  // Returns whether the comment was written.
  bool writeComment(const std::string& text, bool joinsText);
  // Whether writeComment() writes nothing for this comment unless it keeps
  // two texts apart.
  bool removesComment(const std::string& text);
  // The entry for a name, or the default entry, without copying the name.
  const TagInfo& findTag(std::string_view name) const;
  // The same for a name in any letter case; `scratch` holds the lower-cased
  // name when a lookup is needed.
  const TagInfo& findTagLowering(std::string_view name, std::string& scratch) const;
  // The entry for a tag: by its element when it names one, without a look
  // at its name, and by its name in any letter case otherwise.
  const TagInfo& findTag(const TagName& tag, std::string& scratch) const {
    if (tag.id == ElementId::Other) return findTagLowering(tag.text, scratch);
    const TagInfo* info = tagsById[static_cast<std::size_t>(tag.id)];
    return info ? *info : defaultTagInfo;
  }
  // Adds an entry made for `name` to tagsById when it names an element.
  void indexTag(std::string_view name, const TagInfo* info);
  // Inline, as the filter answers most names: the pass asks at every value.
  bool isColorAttributeLowering(std::string_view name, std::string& scratch) const {
    return colorAttributeFilter.mayContain(name, true) && isColorAttributeLowered(name, scratch);
  }
  // The same past the filter.
  bool isColorAttributeLowered(std::string_view name, std::string& scratch) const;
  // A colour written in an attribute, in its shortest known form, or the
  // value itself when it is no colour or the form would not be shorter.
  std::string_view shortenColor(std::string_view value, std::string& scratch) const;
  void copyFrom(const Trimcore& other);

  TagMap tags;
  // The entries of `tags` whose name is an element's lower-case name, by
  // the element; null where there is none.
  std::array<const TagInfo*, element_table::kCount> tagsById{};
  TagInfo defaultTagInfo;
  std::set<std::string, std::less<>> colorAttributes;
  std::map<unsigned long, std::string> colorsByValue;
  std::map<std::string, unsigned long> colorsByName;
  bool compressComments = true;
  bool deleteComments = true;
  bool convertColors = true;
  bool deleteDoubleSpaces = true;
  bool deleteCRLF = true;
  bool deleteQuotesFromValues = true;
  trimlet::RuleSwitches laterRules;
  bool blockSpaceAlways = false;
  // The file the pass in progress reads, whose folder linked style sheets
  // are found from; null for a text that comes from no file.
  const std::string* pageFile = nullptr;
  trimlet::FileReading fileReading = trimlet::FileReading::ByRule;
  std::vector<FragmentDelimiters> templateDelimiters;
  std::vector<std::string> keptCommentPrefixes;
  // Where the pass writes: the sink of the pass in progress, or a capture.
  lib::Output output;
  // How deep the comment passes nest right now.
  int commentDepth = 0;
  // Quick answers for names in no list.
  NameFilter tagFilter;
  NameFilter colorAttributeFilter;
};

}  // namespace HTML
