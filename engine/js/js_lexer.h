// The JavaScript lexer: splits script text into the tokens an engine reads,
// one at a time, without decoding anything. Each token is a slice of the
// input, so that a caller can copy it back byte for byte.
//
// A slash starts a regular expression or is a division by the tokens and
// brackets before it: after an operator, "(", a keyword such as return or
// typeof, the ")" of an if, while, for, with, switch or catch head, and the
// "}" of a block or of an arrow function's body (where only a new statement
// can go on) it starts a regular expression; after a name, a literal, "]",
// another ")" and the "}" of an object literal it divides. Where the tokens
// before cannot tell (a "}" that may end a block or an expression, a
// yield, await or of that may be a name), the lexer gives up with an Error
// token rather than guess.
//
//   trimlet::js::Lexer lexer(text, trimlet::js::Goal::Script);
//   for (trimlet::js::Token t = lexer.next(); t.kind != trimlet::js::TokenKind::End; t = lexer.next()) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trimlet::js {

// A classic script reads HTML-like comments ("<!--" to the end of the
// line, and "-->" at the start of a line); a module reads neither.
enum class Goal : unsigned char { Script, Module };

enum class TokenKind : unsigned char {
  End,
  // Text the lexer cannot read: an unterminated string, comment, template
  // or regular expression, an unknown byte, unbalanced brackets, or a slash
  // it cannot place. Nothing follows it.
  Error,
  Name,         // an identifier or keyword, escapes included
  PrivateName,  // #name
  Number,       // numeric literals, BigInt and separators included
  String,
  // A template without substitutions ("`...`"), or its head ("`...${"),
  // a middle ("}...${") or its tail ("}...`").
  Template,
  Regex,  // a regular expression literal, flags included
  Punctuator,
  // A block or line comment, an HTML-like comment, or a hashbang.
  Comment,
};

struct Token {
  TokenKind kind = TokenKind::End;
  // Whether a line terminator stands in the white space between the token
  // before (comments included) and this one.
  bool newlineBefore = false;
  // A "}" that closes a block statement or a function declaration's body:
  // the statement ends with it, and whatever follows starts another.
  bool closesBlock = false;
  // A string that holds a backslash.
  bool escaped = false;
  std::string_view text;
};

class Lexer {
 public:
  Lexer(std::string_view text, Goal goal);

  Token next();

 private:
  // What a "/" after the last token that is no comment would start.
  enum class Slash : unsigned char { Regex, Divide, Unknown };
  // What an open bracket is, for what follows its closing one.
  enum class Open : unsigned char {
    ControlHead,   // ( of if, while, for, with, switch, catch
    FunctionDecl,  // ( of a function declaration's parameters
    FunctionExpr,  // ( of a function expression's parameters
    Paren,         // any other (
    Square,
    Block,         // { of a block or a function declaration's body
    Expression,    // { of an object literal or a function expression's body
    ArrowBody,     // { of an arrow function's body
    UnknownBrace,  // { that may be either
    Substitution,  // ${ of a template
  };
  // What the last "}" or ")" closed, for a "{" that follows.
  enum class Last : unsigned char {
    Start,
    Statement,     // ; or the } of a block: a statement starts next
    BlockOpen,     // { of a block
    ControlClose,  // ) of a control head or of a function declaration
    ExprFunctionClose,
    BlockKeyword,  // else, do, try, finally
    ExprKeyword,   // return, typeof... : an expression follows
    Operator,      // an operator or other punctuator: an expression follows
    Arrow,         // =>: a body follows
    Other,         // anything else
  };

  Token make(TokenKind kind, std::size_t start);
  Token error();
  TokenKind scanPunctuator();
  TokenKind scanTemplatePart();
  bool scanString(char quote);
  bool scanRegex();
  bool scanNumber();
  bool scanName();
  bool scanEscape();
  void skipLineComment();
  // After the token just read: what a slash and a "{" would start next.
  void after(TokenKind kind, std::string_view text);
  void afterName(std::string_view text);
  void afterPunctuator(std::string_view text, bool controlNext, bool functionNext);

  std::string_view m_text;
  std::size_t m_pos = 0;
  Goal m_goal;
  bool m_failed = false;
  // A closing bracket that matched no opening one: the next token is an
  // Error.
  bool m_unbalanced = false;
  // A line terminator since the last token that is no comment (or the
  // start), for "-->".
  bool m_lineStart = true;
  bool m_newline = false;
  // A backslash in the string being read.
  bool m_escaped = false;
  Slash m_slash = Slash::Regex;
  Last m_last = Last::Start;
  // The last token that is no comment was "." or "?.": a name after it is
  // a property, never a keyword.
  bool m_afterDot = false;
  // A control keyword (if, while, for...) waits for its "(", with "await"
  // allowed between for and "(".
  bool m_controlNext = false;
  // A function keyword waits for the "(" of its parameters; whether it
  // declares (0), is an expression (1) or may be either (2).
  bool m_functionNext = false;
  unsigned char m_functionKind = 0;
  std::vector<Open> m_open;
};

}  // namespace trimlet::js
