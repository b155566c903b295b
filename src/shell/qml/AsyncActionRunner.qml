import QtQuick

// Runs an action that may finish later: a function that returns nothing is done at once;
// one that returns a promise (or any object with then()) is done when that settles.
// `isRunning` is true in between, and a run asked for while one is running is refused, so
// a button and a timer sharing the runner never start two at once. A failure counts as done.
QtObject {
    id: runner

    property bool isRunning: false

    function finish() { isRunning = false }

    // False when refused because a run is under way.
    function run(action) {
        if (isRunning)
            return false
        isRunning = true
        let result
        try {
            result = action ? action() : undefined
        } catch (error) {
            finish()
            return true
        }
        if (result instanceof Promise)
            result.then(finish, finish)
        else if (result && typeof result.then === "function")
            result.then(finish)
        else
            finish()
        return true
    }
}
