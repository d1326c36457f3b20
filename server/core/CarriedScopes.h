#pragma once
// The statement watches' scopes open on a thread (LineWatch.h), carried to
// a thread that does its work for it (a report read aside while the window
// waits).

namespace srv::linewatch {

// Made on the caller's thread; Open opens the same scopes on the worker's
// thread for as long as it lives there.
class CarriedScopes {
public:
    CarriedScopes();
    class Open {
    public:
        explicit Open(const CarriedScopes &scopes);
        ~Open();
        Open(const Open &) = delete;
        Open &operator=(const Open &) = delete;

    private:
        const CarriedScopes &m_scopes;
    };

private:
    int m_unwatched, m_ownUnwatched, m_asWritten;
};

} // namespace srv::linewatch
