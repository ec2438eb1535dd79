/*
 * Translates between languages and their English names through one table, which also serves as the
 * enum's name list. Both directions scan the table from the top.
 */
#include "framework/values/language.h"

#include <cctype>

namespace framework {

namespace {
// The numbers are cast to and from Language, so they must match its values. They jump from 39 to
// 50, so a row's position is not its value.
constexpr platform::EnumName kNames[] = {
    {0, "None"},        {1, "Arabic"},      {2, "Basque"},     {3, "Belarusian"},
    {4, "Bulgarian"},   {5, "Catalan"},     {6, "Chinese"},    {7, "Czech"},
    {8, "Danish"},      {9, "Dutch"},       {10, "English"},   {11, "Estonian"},
    {12, "Faroese"},    {13, "Finnish"},    {14, "French"},    {15, "German"},
    {16, "Greek"},      {17, "Hebrew"},     {18, "Hungarian"}, {19, "Icelandic"},
    {20, "Indonesian"}, {21, "Italian"},    {22, "Japanese"},  {23, "Korean"},
    {24, "Latvian"},    {25, "Lithuanian"}, {26, "Norwegian"}, {27, "Polish"},
    {28, "Portuguese"}, {29, "Romanian"},   {30, "Russian"},   {31, "SerboCroatian"},
    {32, "Slovak"},     {33, "Slovenian"},  {34, "Spanish"},   {35, "Swedish"},
    {36, "Thai"},       {37, "Turkish"},    {38, "Ukrainian"}, {39, "Vietnamese"},
    {50, "Hindi"},      {51, "Filipino"},   {52, "Kazakh"},    {53, "Taiwanese"},
};
}  // namespace

std::span<const platform::EnumName> EnumNames(Language) {
  return kNames;
}

std::string_view LanguageName(Language lang) {
  for (const auto& n : kNames)
    if (n.value == static_cast<int>(lang)) return n.name;
  // A value without a row gives an empty name, and so an empty lower-case name too.
  return {};
}

// The match is exact, so "french" gives None, just as an unknown name does.
Language LanguageFromName(std::string_view name) {
  for (const auto& n : kNames)
    if (name == n.name) return static_cast<Language>(n.value);
  return Language::None;
}

std::string LowerLanguageName(Language lang) {
  std::string name(LanguageName(lang));
  // tolower is undefined for negative values, hence the unsigned char.
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace framework
