#include "SamplePdf.h"

#include <QList>

namespace SamplePdf {

namespace {

// Text for a PDF string literal: Latin-1, with the three special characters escaped.
QByteArray pdfText(const QString &text)
{
    QByteArray out;
    for (const char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    return out;
}

QByteArray contentStream(const QString &title, const QStringList &lines)
{
    QByteArray stream = "BT\n/F1 20 Tf\n72 740 Td\n(" + pdfText(title) + ") Tj\n/F1 11 Tf\n0 -28 Td\n";
    for (const QString &line : lines)
        stream += "(" + pdfText(line) + ") Tj\n0 -15 Td\n";
    stream += "ET\n";
    return stream;
}

} // namespace

QByteArray onePage(const QString &title, const QStringList &lines)
{
    return pages({contentStream(title, lines)});
}

QByteArray pages(const QList<QByteArray> &contentStreams)
{
    // Objects 1 to 3: the catalog, the page tree and the font; then a page and its content
    // stream for each page.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (const QByteArray &content : contentStreams) {
        const qsizetype page = objects.size() + 1;
        kids += QByteArray::number(page) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents " + QByteArray::number(page + 1) + " 0 R >>");
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(contentStreams.size())
        + " >>";
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray sampleResume()
{
    return onePage(QStringLiteral("Maya Chen"),
                   {QStringLiteral("maya.chen@example.com  |  San Francisco, CA  |  linkedin.com/in/maya-chen-sample"),
                    QString(),
                    QStringLiteral("EXPERIENCE"),
                    QStringLiteral("Senior Product Manager, Lumen Payments (2022 - present)"),
                    QStringLiteral("  - Led checkout redesign that lifted conversion 11% across 4 markets"),
                    QStringLiteral("  - Ran pricing experiments with data science; owned a $40M revenue line"),
                    QStringLiteral("Product Manager, Fieldnote Analytics (2019 - 2022)"),
                    QStringLiteral("  - Shipped self-serve dashboards used by 3,000 weekly accounts"),
                    QStringLiteral("Strategy & Operations Associate, Ardent Capital (2017 - 2019)"),
                    QString(),
                    QStringLiteral("EDUCATION"),
                    QStringLiteral("B.S. Economics, University of Michigan, 2017"),
                    QString(),
                    QStringLiteral("SKILLS"),
                    QStringLiteral("SQL, Figma, Amplitude, experimentation, roadmapping, stakeholder management")});
}

} // namespace SamplePdf
