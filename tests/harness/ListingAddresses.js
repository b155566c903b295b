.pragma library

// Job addresses a server may send, as Qt Quick test rows, each with whether the link gate
// opens it: a control that opens a job's listing can be used only for the ones it opens.
function rows() {
    return [
        { tag: "https", url: "https://jobs.example.com/roles/1", opens: true },
        { tag: "http", url: "http://jobs.example.com/roles/1", opens: true },
        { tag: "script", url: "javascript:alert(document.cookie)", opens: false },
        { tag: "file", url: "file:///etc/passwd", opens: false },
        { tag: "credentials", url: "http://admin:hunter2@jobs.example.com/roles/1", opens: false },
        { tag: "empty", url: "", opens: false }
    ]
}
