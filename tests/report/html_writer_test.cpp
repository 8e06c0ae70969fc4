// The HTML writer: every value escaped, whatever it holds, in text and in attributes;
// markup only from the program's literals; a page streamed to its sink in parts.
#include "report/html_writer.h"

#include <gtest/gtest.h>

namespace tv::html {
namespace {

std::string Written(void (*write)(Writer&)) {
  TextSink sink;
  Writer writer(sink);
  write(writer);
  writer.Finish();
  return sink.text;
}

TEST(HtmlWriter, ValuesAreTextNeverMarkup) {
  const struct {
    std::string value;  // code page 1252
    std::string shown;  // UTF-8, as the page holds it
  } cases[] = {
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"O'Connor & \"Hijos\"", "O&#39;Connor &amp; &quot;Hijos&quot;"},
      {"&amp; &#60;", "&amp;amp; &amp;#60;"},
      // Control characters show as their pictures; tab and line ends too.
      {"a\x01"
       "b\tc\nd\re\x1F\x7F",
       "a\xE2\x90\x81"
       "b\xE2\x90\x89"
       "c\xE2\x90\x8A"
       "d\xE2\x90\x8D"
       "e\xE2\x90\x9F\xE2\x90\xA1"},
      {std::string("nul\0l", 5), "nul\xE2\x90\x80l"},
      // Code page 1252 in UTF-8; the bytes it leaves undefined as U+FFFD.
      {"Mu\xF1oz \x80 \x81\x8D\x8F\x90\x9D",
       "Mu\xC3\xB1oz \xE2\x82\xAC "
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
       "\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(std::string(Escape(c.value).Bytes()), c.shown);
    TextSink sink;
    Writer writer(sink);
    writer.Start("p");
    writer.Attribute("title", c.value);
    writer.Text(c.value);
    writer.End();
    writer.Finish();
    EXPECT_EQ(sink.text, "<p title=\"" + c.shown + "\">" + c.shown + "</p>");
  }
}

TEST(HtmlWriter, ElementsNestAndEndInOrder) {
  EXPECT_EQ(Written([](Writer& w) {
              w.Markup("<!DOCTYPE html>");
              w.Start("table");
              w.Attribute("class", "w");
              w.Attribute("id", std::size_t{12});
              w.Start("tr");
              w.Element("td", "1\xBA ESO");  // code page 1252
              w.Start("td");
              w.End();
              w.Markup("<td>Mi\xE9rcoles</td>");  // markup is code page 1252 too
            }),
            "<!DOCTYPE html><table class=\"w\" id=\"12\"><tr><td>1\xC2\xBA ESO</td><td></td>"
            "<td>Mi\xC3\xA9rcoles</td></tr></table>");
}

TEST(HtmlWriter, FragmentsAreWrittenOnceAndCopied) {
  const Fragment cell = Writer::Render([](Writer& w) { w.Element("th", "<1\xAA hora>"); });
  EXPECT_EQ(cell.Bytes(), "<th>&lt;1\xC2\xAA hora&gt;</th>");
  TextSink sink;
  Writer writer(sink);
  writer.Put(cell);
  writer.Put(cell);
  writer.Finish();
  EXPECT_EQ(sink.text, std::string(cell.Bytes()) + std::string(cell.Bytes()));
}

// A big page reaches its sink in parts as it is written, not at the end.
TEST(HtmlWriter, ABigPageGoesOutAsItIsWritten) {
  struct CountingSink : Sink {
    std::size_t writes = 0, bytes = 0, most = 0;
    void Write(std::string_view part) override {
      ++writes;
      bytes += part.size();
      most = std::max(most, part.size());
    }
  } sink;
  Writer writer(sink);
  for (int i = 0; i < 200000; ++i) writer.Element("td", "Matem\xE1ticas");
  EXPECT_GT(sink.writes, 2u);
  writer.Finish();
  EXPECT_EQ(sink.bytes, 200000u * std::string("<td>Matem\xC3\xA1ticas</td>").size());
  EXPECT_LT(sink.most, 2u << 20);
}

}  // namespace
}  // namespace tv::html
