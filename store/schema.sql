-- The case database. A new case is a byte copy of Bin/template.dtx, which the
-- build makes from this file; version-1 conversion runs the same statements.
-- A change here is a new version of the schema: add its migration to
-- store/UnitCode_CaseSchema.cpp (docs/ARCHITECTURE.md says how).
CREATE TABLE CaseData (
  CaseID INTEGER NOT NULL CONSTRAINT PK_CASEDATA PRIMARY KEY,
  VersionMajor INTEGER NOT NULL,
  VersionMinor INTEGER NOT NULL,
  VersionBuild INTEGER NOT NULL,
  TranscriptCtr INTEGER NOT NULL DEFAULT 0,
  WordListCtr INTEGER NOT NULL DEFAULT 0,
  -- 1 from the start of an index pass until its last write: a pass that was
  -- killed leaves the word index known to be incomplete.
  WordIndexIncomplete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CaseLock (
  CaseLockID INTEGER NOT NULL CONSTRAINT PK_CASELOCK PRIMARY KEY,
  AppInstanceID VARCHAR(38) NOT NULL,
  ComputerName VARCHAR(100) NOT NULL,
  LockDescription VARCHAR(255) NOT NULL,
  CreationTimeStamp DATETIME NOT NULL
);

CREATE TABLE Transcript (
  TranscriptID INTEGER NOT NULL PRIMARY KEY,
  Name VARCHAR(255) COLLATE NOCASE,
  Signature VARCHAR(38) NOT NULL
);
CREATE UNIQUE INDEX TR_NAME ON Transcript (Name COLLATE NOCASE);
CREATE INDEX TR_SIGNATURE ON Transcript (Signature);

CREATE TABLE TranscriptLine (
  TranscriptLineID INTEGER NOT NULL CONSTRAINT PK_TRANSCRIPTLINE PRIMARY KEY,
  TranscriptID INTEGER NOT NULL CONSTRAINT TL_TRANSCRIPTID REFERENCES Transcript (TranscriptID)
    ON UPDATE CASCADE ON DELETE CASCADE,
  LineIndex INTEGER NOT NULL,
  PageNum INTEGER NOT NULL CHECK (PageNum BETWEEN -32768 AND 32767),
  LineNum INTEGER NOT NULL CHECK (LineNum BETWEEN 0 AND 255),
  LineNumText VARCHAR(2),
  LineText VARCHAR(100),
  CONSTRAINT TL_TRANSCRIPTIDLINEINDEX UNIQUE (TranscriptID, LineIndex)
);

-- Where a transcript's lines lie when they form one run of row ids in line
-- order: LineIndex = TranscriptLineID - FirstLineID. Addresses holds the lines'
-- page and line numbers in runs (a page whose line numbers stay or count up by
-- one): 6 bytes each, little-endian: number of lines (2), page number (2,
-- signed), first line number (1), step 0 or 1 (1). The search
-- reads postings' lines from here; a transcript without a row (an older case,
-- or lines interleaved with another user's import) from TranscriptLine.
CREATE TABLE TranscriptLineMap (
  TranscriptID INTEGER NOT NULL CONSTRAINT PK_TRANSCRIPTLINEMAP PRIMARY KEY
    CONSTRAINT LM_TRANSCRIPTID REFERENCES Transcript (TranscriptID) ON UPDATE CASCADE ON DELETE CASCADE,
  FirstLineID INTEGER NOT NULL,
  LineCount INTEGER NOT NULL,
  Addresses BLOB NOT NULL
);

-- Which lines of a transcript's run (the line map's) hold words on the ignore
-- list before their first indexed word (bit 1) or after their last (bit 2; a
-- line of ignored words only has both): two bits a line, four lines a byte,
-- the first line in the low bits. Written by the index pass with the word
-- index, for the run it read; a row whose run is not the transcript's run on
-- the line map any more is not used. The search tells from it whether two
-- words at consecutive positions on neighbouring lines are printed side by
-- side; without a row it reads the lines.
CREATE TABLE TranscriptLineEdges (
  TranscriptID INTEGER NOT NULL CONSTRAINT PK_TRANSCRIPTLINEEDGES PRIMARY KEY
    CONSTRAINT LE_TRANSCRIPTID REFERENCES Transcript (TranscriptID) ON UPDATE CASCADE ON DELETE CASCADE,
  FirstLineID INTEGER NOT NULL,
  LineCount INTEGER NOT NULL,
  Edges BLOB NOT NULL
);

CREATE TABLE IgnoreList (
  WordText VARCHAR(30) NOT NULL CONSTRAINT PK_IGNORELIST PRIMARY KEY CHECK (length(WordText) <= 30)
);

CREATE TABLE WordList (
  WordID INTEGER NOT NULL CONSTRAINT PK_WORDLIST PRIMARY KEY,
  WordText VARCHAR(30) NOT NULL CONSTRAINT WL_WORDTEXT UNIQUE CHECK (length(WordText) <= 30)
);

CREATE TABLE WordIndex (
  WordID INTEGER NOT NULL CONSTRAINT WI_WORDID REFERENCES WordList (WordID)
    ON UPDATE CASCADE ON DELETE CASCADE,
  TranscriptLineID INTEGER NOT NULL,
  WordPos INTEGER NOT NULL,
  LinePos INTEGER NOT NULL CHECK (LinePos >= 0),
  CONSTRAINT PK_WORDINDEX PRIMARY KEY (WordID, TranscriptLineID, WordPos)
) WITHOUT ROWID;
-- WordIndex is read word first and has no key on its line: such a key would
-- add a third to the file, and a cascade from each line would need it. A
-- transcript's postings go with the transcript instead, found word by word
-- within its run of line ids.
CREATE TRIGGER WI_TRANSCRIPTDELETE BEFORE DELETE ON Transcript
BEGIN
  DELETE FROM WordIndex
  WHERE WordID IN (SELECT WordID FROM WordList)
    AND TranscriptLineID BETWEEN
      (SELECT Min(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = OLD.TranscriptID) AND
      (SELECT Max(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = OLD.TranscriptID)
    AND TranscriptLineID IN (SELECT TranscriptLineID FROM TranscriptLine WHERE TranscriptID = OLD.TranscriptID);
END;

CREATE TABLE HighlightDeleted (
  HighlightID INTEGER NOT NULL CONSTRAINT PK_HIGHLIGHTDELETED PRIMARY KEY,
  TranscriptID INTEGER NOT NULL CONSTRAINT HD_TRANSCRIPTID REFERENCES Transcript (TranscriptID)
    ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX HD_TRANSCRIPT ON HighlightDeleted (TranscriptID);

CREATE TABLE TranscriptDeleted (
  TranscriptID INTEGER NOT NULL CONSTRAINT PK_TRANSCRIPTDELETED PRIMARY KEY,
  Signature VARCHAR(38) NOT NULL
);

CREATE TABLE Highlight (
  HighlightID INTEGER NOT NULL CONSTRAINT PK_HIGHLIGHT PRIMARY KEY,
  TranscriptID INTEGER NOT NULL CONSTRAINT HL_TRANSCRIPTID REFERENCES Transcript (TranscriptID)
    ON UPDATE CASCADE ON DELETE CASCADE,
  PageStart INTEGER NOT NULL,
  LineStart INTEGER NOT NULL,
  PageEnd INTEGER NOT NULL,
  LineEnd INTEGER NOT NULL,
  CreationTimeStamp DATETIME NOT NULL
);
CREATE INDEX HL_TRANSCRIPT ON Highlight (TranscriptID);

-- A highlight whose fact Corvane does not have yet: written with the highlight,
-- naming the sender's run and computer and the fact store, and removed once the
-- fact is stored. A note whose sender is gone marks a send that died midway.
CREATE TABLE HighlightPending (
  HighlightID INTEGER CONSTRAINT PK_HIGHLIGHTPENDING PRIMARY KEY,
  AppInstanceID TEXT,
  ComputerName TEXT,
  FactStore TEXT
);

-- The highlights whose text an update of their transcript did not find again.
CREATE TABLE HighlightTextLost (
  HighlightID INTEGER NOT NULL CONSTRAINT PK_HIGHLIGHTTEXTLOST PRIMARY KEY
    CONSTRAINT HT_HIGHLIGHTID REFERENCES Highlight (HighlightID) ON UPDATE CASCADE ON DELETE CASCADE
);

-- The names a brief cites a transcript by besides its own ("Tr.", "Pl. Dep.").
CREATE TABLE CiteAlias (
  Alias VARCHAR(255) NOT NULL COLLATE NOCASE CONSTRAINT PK_CITEALIAS PRIMARY KEY,
  TranscriptID INTEGER NOT NULL CONSTRAINT CA_TRANSCRIPTID REFERENCES Transcript (TranscriptID)
    ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE VIEW TranscriptWordCount AS
  SELECT TranscriptLine.TranscriptID AS TranscriptID, WordIndex.WordID AS WordID, Count(*) AS HitCount
  FROM TranscriptLine INNER JOIN WordIndex ON TranscriptLine.TranscriptLineID = WordIndex.TranscriptLineID
  GROUP BY TranscriptLine.TranscriptID, WordIndex.WordID;

CREATE VIEW TranscriptWordPos AS
  SELECT WordIndex.WordID AS WordID, TranscriptLine.TranscriptID AS TranscriptID,
         TranscriptLine.LineIndex AS LineIndex, TranscriptLine.PageNum AS PageNum,
         TranscriptLine.LineNum AS LineNum, WordIndex.WordPos AS WordPos, WordIndex.LinePos AS LinePos
  FROM WordIndex INNER JOIN TranscriptLine ON WordIndex.TranscriptLineID = TranscriptLine.TranscriptLineID;
