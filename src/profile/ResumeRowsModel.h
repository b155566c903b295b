#pragma once

#include "core/KeyedListModel.h"
#include "resumes/Resume.h"

#include <QHash>

class Clock;

// The resume library's rows, as the pane reads them: id, label, isDefault, isParsed,
// fileName, uploadedAt, and uploadedText, the upload time told against the clock ("Now",
// "5m ago"; a time that does not parse, as received). That text moves on while the rows
// themselves stay the same, so a view kept on a row would show "Now" for hours: each row
// remembers the text it was last read with, and `retellUploadTimes` reports the rows whose
// text has moved since. Main thread only.
class ResumeRowsModel : public KeyedListModel<Resume, qint64>
{
public:
    explicit ResumeRowsModel(Clock &clock, QObject *parent = nullptr);

    // Tells the views of every row whose upload text would read differently now.
    void retellUploadTimes();

private:
    QVariant rowOf(const Resume &resume) const;
    QString uploadedText(const Resume &resume) const;

    Clock &m_clock;
    // Each row's upload text as last read, by id; a read is what a view shows.
    mutable QHash<qint64, QString> m_toldUploadTexts;
};
