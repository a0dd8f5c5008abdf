/*
 * Checks the help text line by line against a copy kept here. Each line falls into one of three
 * groups: 44 have their exact wording in FixedLines, 14 are listed in EmptyLines, and the
 * remaining 13, such as 16, 17 and 71, need only be non-empty. All 71 must also be valid UTF-8
 * without line ends. Whoever adds or removes a help line has to renumber both tables from that
 * point on and change the total.
 */
#include "app/help_text.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Parentheses are needed: with braces this would be a string of two characters, code 29 and a
// blank. It stands before FixedLines because globals of one source file are initialised in order,
// and entries 42 to 47 copy it.
const std::string Blanks29(29, ' ');

// Every line whose words are fixed, by line number (1-based), blanks included.
const std::map<int, std::string> FixedLines = {
    {1, "Hilfetext für Programm Vimelorand (Vimelo)"},
    {2, std::string(59, '-')},
    {4, "Inhalt:"},
    {5, "Programmbeschreibung"},
    {6, "Voraussetzungen"},
    {7, "Installation"},
    {8, "Bedienung"},
    {9, "Autor"},
    {10, "Lizenz"},
    {12, "Programmbeschreibung:"},
    {13, "Das Programm sendet einen Gruß mit Bild, Lauftext und Ton."},
    {14, "Dabei werden die Auswahl der Dateien und des Textes durch Tastatureingaben"},
    {15, "gesteuert. Zum Abspielen der mp3-Datei wird unter Linux sox (play) verwendet. "},
    {19, "Voraussetzung:"},
    {22, "Auf das installierte Verzeichnis sollten Lese-Schreib-Rechte vergeben sein."},
    {24, "Installation:"},
    {25, "- Entpacken und Kopieren der ZIP-Datei in ein beliebiges Verzeichnis. "},
    {26, "  (empfohlen:  /home/NutzerName/Vimelo) "},
    {27, "- Vimelo ist die startbare Datei."},
    {28, "  (Falls sie sich nicht starten laesst muss Recht \"Ausfuehren\" gesetzt werden!"},
    {29, "    Eigenschaften/Berechtigungen - \"Ausfuehrbar\" einkreuzen oder "},
    {30, "    auf Konsole: chmod 777 /Pfad/Vimelo)"},
    {32, "Bedienung:"},
    {33, "B|b --> Auswahl der jpg-BildDatei (auch *.jpeg möglich)"},
    {34, "T|t --> Eingabe des Lauftextes"},
    {35, "M|m --> Auswahl der mp3-AudioDatei"},
    {36, "H|h --> Anzeige Hilfe / Lizenz (Einstellungen werden zurückgesetzt)"},
    {37, "Esc --> Ende Programm"},
    {38, "Um die Programm-Steuerung zu erhalten, in die Darstellung des Bildes klicken!"},
    {39, "Um den Gruß zu versenden, einfach den gesamten Ordner (Vimelo) als Zip-Datei "},
    {40, "an Empfänger übertragen :-)."},
    {41, "Wichtiger Hinweis: Es ist mit sox sehr einfach eine mp3-Datei selbst zu erstellen"},
    {42, Blanks29 + "und diese kann dann in das Programm eingefügt werden "},
    {43, Blanks29 + "(Mikrophon vorausgesetzt)."},
    {44, Blanks29 + "1. Konsole aufrufen"},
    {45, Blanks29 + "2. Befehl: rec /home/NutzerName/Dokumente/Audios/Datei.mp3"},
    {46, Blanks29 + "3. Text sprechen"},
    {47, Blanks29 + "4. Abbruck mit Strg+C  "},
    {49, "Autor:"},
    {60, "Lizenz: "},
    {61, "Das Programm sendet einen Gruß mit Bild, Lauftext und Ton."},
    {65,
     "This program is free software: you can redistribute it and/or modify it under the terms of "
     "the GNU General Public License as published by the Free Software Foundation, either "
     "version 3 of the License, or (at your option) any later version."},
    {67,
     "This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
     "without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. "
     "See the GNU General Public License for more details."},
    {69,
     "You should have received a copy of the GNU General Public License along with this "
     "program. If not, see <http://www.gnu.org/licenses/>."},
};

// Must share no number with FixedLines, since none of the texts there is empty.
const std::set<int> EmptyLines = {3, 11, 18, 23, 31, 48, 53, 55, 59, 62, 64, 66, 68, 70};

// Turns the 1-based numbers of the tables into an index: Line(1) is HelpLines.at(0). A number out
// of range throws, which fails the test instead of reading past the end.
const std::string& Line(int number) {
  return HelpLines.at(number - 1);
}

}  // namespace

TEST(HelpText, HasSeventyOneLines) {
  EXPECT_EQ(HelpLines.size(), 71u);
}

TEST(HelpText, FixedLinesAreExact) {
  for (const auto& [number, text] : FixedLines) EXPECT_EQ(Line(number), text) << "line " << number;
}

TEST(HelpText, EmptyLinesAreEmptyAndNoOtherIs) {
  for (int number = 1; number <= 71; ++number) {
    // Works both ways: a listed line that gained text fails, and so does an unlisted line that
    // lost its text.
    EXPECT_EQ(Line(number).empty(), EmptyLines.count(number) == 1) << "line " << number;
  }
}

TEST(HelpText, LicenceParagraphsKeepTheirLengths) {
  EXPECT_EQ(Line(65).size(), 239u);
  EXPECT_EQ(Line(67).size(), 232u);
  EXPECT_EQ(Line(69).size(), 134u);
}

// The umlauts and ß are stored as UTF-8, the memo's encoding; a Latin-1 byte would break it.
TEST(HelpText, LinesAreUtf8WithoutLineEnds) {
  // Spelled as bytes, so that the check does not depend on how this source is encoded. In Latin-1
  // the ß would be the single byte 0xDF, which followed by a blank is not valid UTF-8.
  EXPECT_NE(Line(13).find("Gru\xc3\x9f"), std::string::npos);
  for (int number = 1; number <= 71; ++number) {
    // With the length passed, a NUL byte inside a line is rejected as well, rather than ending the
    // check early.
    EXPECT_TRUE(g_utf8_validate(Line(number).data(), Line(number).size(), nullptr))
        << "line " << number;
    EXPECT_EQ(Line(number).find_first_of("\r\n"), std::string::npos) << "line " << number;
  }
}
