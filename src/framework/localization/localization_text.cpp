/*
 * Turns the raw text of a JSON, XML or CSV table into a list of key and text pairs, and looks a
 * text up by key. TryParse clears the result, picks the parser for the format and turns exceptions
 * into a logged error and false. Each parser fills a table of its own and hands it over only at
 * the end, so a failed parse leaves the result null. The source name is kept per thread during the
 * call, so that helpers deep in a parser can name the table in their messages.
 */
#include "framework/localization/localization_text.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <exception>

#include "framework/localization/csv_reader.h"
#include "framework/runtime/kry_debug.h"
#include "platform/core/json_text.h"

namespace framework {

namespace {

// The table being read, for every line about it.
thread_local std::string_view g_source;

std::string Prefix() {
  return g_source.empty() ? std::string("LocalizationText: ")
                          : "LocalizationText " + std::string(g_source) + ": ";
}

void ParseError(std::string_view message) {
  KRYDebugExtensions::Error(KRYDebug::Localization, Prefix() + std::string(message));
}

void ParseWarning(std::string_view message) {
  KRYDebugExtensions::Warning(KRYDebug::Localization, Prefix() + std::string(message));
}

// Cut at a whole UTF-8 character.
void CutLongText(LocalTextData& entry) {
  if (entry.text.size() <= LocalizationText::kMaxTextBytes) return;
  size_t at = LocalizationText::kMaxTextBytes;
  // entry.text[at] is the first byte to be dropped; while it is a continuation byte (10xxxxxx) the
  // cut moves back. If the limit falls on the second byte of a two-byte letter, at drops by one
  // and the whole letter goes.
  while (at > 0 && (static_cast<unsigned char>(entry.text[at]) & 0xC0) == 0x80)
    --at;
  ParseWarning("the text of \"" + entry.key.substr(0, 80) + "\" has " +
               std::to_string(entry.text.size()) + " bytes; cut to " + std::to_string(at));
  entry.text.resize(at);
}

// Entries that could not be read, named by their place (the first few) and counted.
class Skipped {
 public:
  explicit Skipped(const char* what) : what_(what) {}
  void Add(size_t index) {
    if (places_.size() < 5) places_.push_back(index + 1);
    ++count_;
  }
  // Reports once, when the parser's scope ends and the source name is still set. Indices 0 and 3
  // are listed as "number 1, 4"; from the sixth entry on, only the count grows and the list ends
  // in an ellipsis.
  ~Skipped() {
    if (count_ == 0) return;
    std::string list;
    for (size_t p : places_)
      list += (list.empty() ? "" : ", ") + std::to_string(p);
    if (count_ > places_.size()) list += ", \u2026";
    ParseWarning(std::to_string(count_) + " " + what_ + " skipped (number " + list + ")");
  }

 private:
  const char* what_;
  std::vector<size_t> places_;
  size_t count_ = 0;
};

std::string StringMember(const nlohmann::json& entry, const char* name) {
  const auto it = entry.find(name);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// {"data": [{"key": "...", "text": "..."}, ...]}. A missing "data" is a table without
// entries; a missing or non-text "key" or "text" reads as empty.
bool ParseJson(std::string_view content, std::shared_ptr<LocalizationText>& result) {
  // The parser's own message says where the text breaks; the depth check comes first.
  std::string problem = platform::JsonDepthProblem(content);
  nlohmann::json root;
  if (problem.empty()) {
    try {
      root = nlohmann::json::parse(content.begin(), content.end());
    } catch (const nlohmann::json::exception& e) {
      problem = e.what();
    }
  }
  if (!problem.empty()) {
    ParseError("the JSON text is not valid: " + problem);
    return false;
  }
  if (!root.is_object()) {
    ParseError("the JSON text is not an object");
    return false;
  }
  auto table = std::make_shared<LocalizationText>();
  const auto data = root.find("data");
  // A "data" that is not an array is treated like a missing one: the parse succeeds with an empty
  // table.
  if (data != root.end() && data->is_array()) {
    table->data.reserve(data->size());
    Skipped skipped("entries of \"data\" that are not objects");
    for (size_t i = 0; i < data->size(); ++i) {
      const nlohmann::json& entry = (*data)[i];
      if (!entry.is_object()) {
        skipped.Add(i);
        continue;
      }
      table->data.push_back({StringMember(entry, "key"), StringMember(entry, "text")});
      CutLongText(table->data.back());
    }
  }
  result = std::move(table);
  return true;
}

// <LocalizationText><data><String key="..." text="..."/>...</data></LocalizationText>. Only
// the first "data" counts; other elements are ignored, and so is a missing "data".
bool ParseXml(std::string_view content, std::shared_ptr<LocalizationText>& result) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(content.data(), content.size());
  if (!parsed) {
    ParseError(std::string("the XML text is not valid: ") + parsed.description() + " at offset " +
               std::to_string(parsed.offset));
    return false;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    ParseError("the XML text has no root element");
    return false;
  }
  if (std::string_view(root.name()) != "LocalizationText") {
    ParseError("the XML root element is '" + std::string(root.name()) +
               "', not 'LocalizationText'");
    return false;
  }
  auto table = std::make_shared<LocalizationText>();
  // pugixml returns null nodes and empty attribute values for what is absent, so the chain needs
  // no checks, and a String without a key is still stored, with an empty one. The strings are
  // copied, since doc's memory ends with this function.
  for (const pugi::xml_node entry : root.child("data").children("String")) {
    table->data.push_back({entry.attribute("key").value(), entry.attribute("text").value()});
    CutLongText(table->data.back());
  }
  result = std::move(table);
  return true;
}

// One CSV can hold several languages side by side: lang_key names the column to take the texts
// from, and rows lacking either cell are skipped and counted rather than failing the table.
bool ParseCsv(std::string_view content, std::string_view lang_key,
              std::shared_ptr<LocalizationText>& result) {
  const std::vector<CSVRow> rows = CSVReader::Read(content);
  if (rows.empty()) {
    ParseError("the CSV text has no rows");
    return false;
  }
  if (!rows[0].contains(lang_key)) {
    ParseError("the CSV text has no column '" + std::string(lang_key) + "'");
    return false;
  }
  if (!rows[0].contains("Keys")) {
    ParseError("the CSV text has no column 'Keys'");
    return false;
  }
  auto table = std::make_shared<LocalizationText>();
  table->data.reserve(rows.size());
  Skipped skipped("CSV rows without a key or text cell");
  for (size_t i = 0; i < rows.size(); ++i) {
    const CSVRow& row = rows[i];
    const auto key = row.find("Keys");
    const auto text = row.find(lang_key);
    // A short line has no cell for the column: the lookup's default serves better than "".
    if (key == row.end() || text == row.end()) {
      skipped.Add(i);
      continue;
    }
    // Both cells are trimmed before storing, because lookups compare keys exactly.
    table->data.push_back({std::string(CSVReader::Trim(CSVReader::ToString(key->second))),
                           std::string(CSVReader::Trim(CSVReader::ToString(text->second)))});
    CutLongText(table->data.back());
  }
  result = std::move(table);
  return true;
}

}  // namespace

// A linear search in table order, so the first of two equal keys wins. A non-empty defVal makes a
// miss silent; an empty one logs an error and returns the placeholder.
std::string LocalizationText::Item(std::string_view key, std::string_view defVal) const {
  for (const LocalTextData& entry : data)
    if (entry.key == key) return entry.text;
  if (!defVal.empty()) return std::string(defVal);
  KRYDebugExtensions::Error(KRYDebug::Localization,
                            "Text with key '" + std::string(key) + "'  does not exist .");
  return std::string(empty);
}

bool LocalizationText::TryParse(std::string_view content, TextFormat format,
                                std::shared_ptr<LocalizationText>& result,
                                std::string_view lang_key, std::string_view source) {
  result.reset();
  // previous is initialised before the constructor body overwrites g_source, and the destructor
  // puts it back on every way out, exceptions included. named stands outside the try, so the catch
  // block's message still carries the source.
  struct Source {
    std::string_view previous = g_source;
    explicit Source(std::string_view s) { g_source = s; }
    ~Source() { g_source = previous; }
  } named(source);
  try {
    switch (format) {
      case TextFormat::JsonSingleRoot:
      case TextFormat::JsonSeveralRoot:
        return ParseJson(content, result);
      case TextFormat::XmlSingleRoot:
      case TextFormat::XmlSeveralRoot:
        return ParseXml(content, result);
      case TextFormat::Obsolete:
        return ParseCsv(content, lang_key, result);
      case TextFormat::none:
        return false;
    }
    // Reached only by a value outside the listed cases, for instance an integer cast to
    // TextFormat.
    ParseError("unknown text format " + std::to_string(static_cast<int>(format)));
  } catch (const std::exception& e) {
    result.reset();
    ParseError(std::string("could not read the text: ") + e.what());
  }
  return false;
}

}  // namespace framework
