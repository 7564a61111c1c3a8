// Filters, run through DispatchMessage directly so that each case is one synchronous call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDefs.h"
#include "Looper.h"
#include "Message.h"
#include "MessageFilter.h"

namespace {

using Trace = std::vector<std::string>;

// Adds its name and "got it" to the trace, so the end of a trace shows which handler, if any,
// received the message.
class NamedHandler : public BHandler {
public:
    NamedHandler(const char* name, Trace& trace) : BHandler(name), fTrace(trace) {}
    void MessageReceived(BMessage*) override { fTrace.push_back(std::string(Name()) + " got it"); }

private:
    Trace& fTrace;
};

// Notes that it ran, then skips the message, passes it on, or hands it to another handler.
class TracingFilter : public BMessageFilter {
public:
    // With a redirect the filter changes the target whatever result it returns; without one the
    // target stays as it was.
    TracingFilter(const char* name, Trace& trace, filter_result result = B_DISPATCH_MESSAGE,
                  BHandler* redirect = nullptr)
        : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fName(name), fTrace(trace), fResult(result),
          fRedirect(redirect) {}
    TracingFilter(uint32 command, const char* name, Trace& trace)
        : BMessageFilter(command), fName(name), fTrace(trace), fResult(B_DISPATCH_MESSAGE) {}

    filter_result Filter(BMessage*, BHandler** target) override {
        // Noted before the result takes effect, so a filter that skips the message still shows in
        // the trace.
        fTrace.push_back(fName);
        if (fRedirect != nullptr)
            *target = fRedirect;
        return fResult;
    }

private:
    std::string fName;
    Trace& fTrace;
    filter_result fResult;
    BHandler* fRedirect = nullptr;
};

// Gives each test a locked looper with two handlers that write to one shared trace. The looper is
// never run: the test's own thread holds its lock and calls DispatchMessage, so the trace needs no
// lock of its own.
class FilterTest : public testing::Test {
protected:
    void SetUp() override {
        looper = new BLooper("filtered");
        looper->AddHandler(&first);
        looper->AddHandler(&second);
        looper->Lock();
    }
    void TearDown() override {
        // The handlers are members of the fixture, so they are detached before Quit, which deletes
        // the looper.
        looper->RemoveHandler(&first);
        looper->RemoveHandler(&second);
        looper->Quit();
    }
    Trace Dispatch(uint32 what, BHandler* target) {
        // Cleared so that each result covers one dispatch only; the return value is a copy that
        // later calls do not change.
        trace.clear();
        BMessage message(what);
        looper->DispatchMessage(&message, target);
        return trace;
    }

    Trace trace;
    BLooper* looper = nullptr;
    NamedHandler first{"first", trace};
    NamedHandler second{"second", trace};
};

TEST_F(FilterTest, CommonFiltersRunBeforeTheTargetsOwnInOrder) {
    TracingFilter common("common", trace);
    TracingFilter own1("own 1", trace);
    TracingFilter own2("own 2", trace);
    looper->AddCommonFilter(&common);
    first.AddFilter(&own1);
    first.AddFilter(&own2);
    EXPECT_EQ(own1.Looper(), looper);
    EXPECT_EQ(Dispatch('test', &first), (Trace{"common", "own 1", "own 2", "first got it"}));
    first.RemoveFilter(&own1);
    first.RemoveFilter(&own2);
    looper->RemoveCommonFilter(&common);
}

TEST_F(FilterTest, SkippedMessagesGoNoFurther) {
    TracingFilter skip("skip", trace, B_SKIP_MESSAGE);
    TracingFilter after("after", trace);
    first.AddFilter(&skip);
    first.AddFilter(&after);
    // Neither "after" nor the handler appears: a skip ends both the filter chain and the delivery.
    EXPECT_EQ(Dispatch('test', &first), Trace{"skip"});
    first.RemoveFilter(&skip);
    first.RemoveFilter(&after);
}

TEST_F(FilterTest, ChangedTargetRunsTheNewTargetsFilters) {
    TracingFilter redirect("redirect", trace, B_DISPATCH_MESSAGE, &second);
    TracingFilter secondFilter("second's filter", trace);
    first.AddFilter(&redirect);
    second.AddFilter(&secondFilter);
    // The first handler's filter makes second the target, and then second's own filters run before
    // it gets the message.
    EXPECT_EQ(Dispatch('test', &first), (Trace{"redirect", "second's filter", "second got it"}));

    // Handing the message back does not run the first handler's filters again.
    TracingFilter back("back", trace, B_DISPATCH_MESSAGE, &first);
    // Queued behind secondFilter, it sends the message back to first. If first's filters ran
    // again, redirect would return it to second and the two would never finish.
    second.AddFilter(&back);
    EXPECT_EQ(Dispatch('test', &first),
              (Trace{"redirect", "second's filter", "back", "first got it"}));
    first.RemoveFilter(&redirect);
    second.RemoveFilter(&secondFilter);
    second.RemoveFilter(&back);
}

TEST_F(FilterTest, CommandFiltersSeeOnlyTheirCommand) {
    TracingFilter keys(B_KEY_DOWN, "keys", trace);
    first.AddFilter(&keys);
    // The filter does not run at all here, as 'test' is not the command it was made for.
    EXPECT_EQ(Dispatch('test', &first), Trace{"first got it"});
    EXPECT_EQ(Dispatch(B_KEY_DOWN, &first), (Trace{"keys", "first got it"}));
    EXPECT_EQ(keys.Command(), static_cast<uint32>(B_KEY_DOWN));
    EXPECT_FALSE(keys.FiltersAnyCommand());
    first.RemoveFilter(&keys);
}

// Writes the filter and target it was given into the message itself, where the test can read them
// after the dispatch.
filter_result SkipAndNote(BMessage* message, BHandler** target, BMessageFilter* filter) {
    message->AddPointer("filter", filter);
    message->AddPointer("target", *target);
    return B_SKIP_MESSAGE;
}

TEST_F(FilterTest, DefaultFilterCallsTheHookOrDispatches) {
    BMessageFilter hooked(B_ANY_DELIVERY, B_ANY_SOURCE, SkipAndNote);
    first.AddFilter(&hooked);
    // Built here and not through Dispatch, because the fields the hook adds are read after the
    // call, when a message local to Dispatch would be gone.
    BMessage message('test');
    looper->DispatchMessage(&message, &first);
    EXPECT_TRUE(trace.empty());
    void* pointer = nullptr;
    message.FindPointer("filter", &pointer);
    EXPECT_EQ(pointer, &hooked);
    message.FindPointer("target", &pointer);
    EXPECT_EQ(pointer, &first);
    first.RemoveFilter(&hooked);

    // Deleted while attached, a filter takes itself off the list.
    auto* plain = new BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    first.AddFilter(plain);
    // With no hook given, the filter lets the message through to the handler.
    EXPECT_EQ(Dispatch('test', &first), Trace{"first got it"});
    delete plain;
    EXPECT_TRUE(first.FilterList().empty());
}

TEST_F(FilterTest, UnhandledMessagesGoToTheNextHandler) {
    BHandler plain("plain");
    looper->AddHandler(&plain);
    // plain has no MessageReceived of its own, so the base class passes the message along this
    // link.
    plain.SetNextHandler(&second);
    EXPECT_EQ(Dispatch('test', &plain), Trace{"second got it"});
    looper->RemoveHandler(&plain);
}

} // namespace
