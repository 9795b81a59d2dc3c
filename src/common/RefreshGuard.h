#pragma once

// Held while controls are filled from the text. Filling a control makes it
// send the same change signals a user's edit does; while a hold is alive
// those are not the user's and must not be written back into the text.
// Holds nest: the guard is active until the last one is released.
class TRefreshGuard
{
public:
    class Hold
    {
    public:
        explicit Hold(TRefreshGuard &guard)
            : m_guard(guard)
        {
            ++m_guard.m_depth;
        }
        ~Hold() { --m_guard.m_depth; }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        TRefreshGuard &m_guard;
    };

    [[nodiscard]] Hold hold() { return Hold(*this); }
    bool active() const { return m_depth > 0; }

private:
    int m_depth = 0;
};
