// The values of the options dialog and their settings document "cfg.xml":
// the engine's rules plus three values of the desktop program.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "rules/rule_list.h"

namespace trimdesk {

inline constexpr int kDefaultDestWidth = 140;

// The template fragment delimiters a document without its own list uses: pairs
// separated by ";", each an opening and a closing part separated by a blank.
inline constexpr char kDefaultTemplateDelimiters[] = "<? ?>;<% %>;{{ }};{% %};{# #}";

struct ColorDefinition {
  QString name;
  quint32 value = 0;  // 0xRRGGBB; may hold more digits than the six written
};

struct ReplaceTagRule {
  QString replaceTag;
  QString with;
  bool enable = true;
};

// A tag of the three tag lists, or a colour attribute.
struct NamedRule {
  bool enable = true;
  QString name;
};

struct OptionsValues {
  // Each list is kept in ascending order of its key (see SortRuleLists).
  std::vector<ColorDefinition> colors;
  std::vector<ReplaceTagRule> replaceTags;
  std::vector<NamedRule> notCompressedTags;
  std::vector<NamedRule> deleteTags;
  std::vector<NamedRule> suppressedRemoveCommentTags;
  std::vector<NamedRule> colorAttributes;

  bool removeComments = true;
  bool compressComments = true;
  bool removeQuotes = true;
  bool changeColor = true;
  bool removeDoubleSpaces = true;
  bool removeCRLF = true;
  bool backup = true;  // read, never written

  // The rules beyond the six switches (rules/rule_list.h); a document
  // without them leaves them off.
  trimlet::RuleSwitches laterRules;
  // The rule for white space between blocks drops it on every page, without
  // the proof from the page's style sheets (written as "always"); only
  // while that rule is on.
  bool blockSpaceAlways = false;
  QString templateDelimiters = QString::fromLatin1(kDefaultTemplateDelimiters);
  // Comment prefixes the engine keeps ("#", "[if", ...), carried through
  // unchanged; absent when the document has no such element, which is
  // then not written either.
  std::optional<std::vector<NamedRule>> keptCommentPrefixes;
  // How the engine reads files (ReadFilesAs: auto, fragment or document),
  // carried through unchanged; absent when the document does not say.
  std::optional<QString> readFilesAs;

  QString defaultDestination;
  QString lastOpenDirectory;
  int destWidth = kDefaultDestWidth;

  bool operator==(const OptionsValues&) const;
};

// Orders every list by its key, without regard to case; equal keys keep their order.
void SortRuleLists(OptionsValues& values);

// Why a list of template fragment delimiters cannot be used, or nothing when
// it can. An empty list (no fragments) is fine; blanks around pairs are too.
std::optional<QString> CheckTemplateDelimiters(const QString& text);

// Reads a settings document. Either every value is read into values, or values
// is left untouched and the reason is returned (not XML, or a value that is no
// boolean or integer where one is required).
std::optional<QString> ReadOptionsText(const QByteArray& xml, OptionsValues& values);
std::optional<QString> ReadOptionsFile(const QString& path, OptionsValues& values);

// The document as the dialog writes it: lists, the six switches and then the
// later rules' switches as "-1"/"0" in the order of kRules, the fragment
// delimiters, then the three desktop values.
QByteArray WriteOptionsText(const OptionsValues& values);
std::optional<QString> WriteOptionsFile(const QString& path, const OptionsValues& values);

// The settings shipped with the program (its default cfg.xml).
OptionsValues DefaultOptions();

bool operator==(const ColorDefinition& a, const ColorDefinition& b);
bool operator==(const ReplaceTagRule& a, const ReplaceTagRule& b);
bool operator==(const NamedRule& a, const NamedRule& b);

}  // namespace trimdesk
