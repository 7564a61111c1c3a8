// The two menus of every source, as the main window builds them for libraries of 100 to
// 50,000 sources: the source menu (radio mode, its label from the marked item, a shortcut on
// every item) in a field drawn in a window, and the result view's pop-up.
//
// SourceMenusBuilt: building both, marking the first source and drawing the field: the
// start-up's part, which must grow with the number of sources, not with its square.
// SourceMenusShown: the same, then both laid out as for opening them (every label measured).
// PopUpOpened: the result view's pop-up, once measured, opened until its window has drawn:
// a menu taller than the screen scrolls and draws only the items in view.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "Message.h"
#include "OS.h"
#include "PopUpMenu.h"
#include "Window.h"

namespace {

std::vector<std::string> SourceNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; i++)
        names.push_back("Source " + std::to_string(i) + " of the library");
    return names;
}

struct Menus {
    BWindow* window;
    BPopUpMenu* sources;
    BPopUpMenu* popUp;
};

Menus Build(const std::vector<std::string>& names) {
    BWindow* window = new BWindow(BRect(100, 100, 478, 216), "Bench", B_TITLED_WINDOW, 0);
    auto* sources = new BPopUpMenu("Database", true, true, B_ITEMS_IN_COLUMN);
    auto* popUp = new BPopUpMenu("Click Pop Up", false, false, B_ITEMS_IN_COLUMN);
    for (size_t index = 0; index < names.size(); index++) {
        BMessage* message = new BMessage('chsr');
        message->AddInt8("sourceNumber", static_cast<int8>(index));
        sources->AddItem(new BMenuItem(names[index].c_str(), message,
                                       static_cast<char>('1' + index), B_COMMAND_KEY),
                         static_cast<int32>(index));
        popUp->AddItem(new BMenuItem(names[index].c_str(), nullptr));
    }
    window->AddChild(new BMenuField(BRect(10, 10, 150, 23), "Field", nullptr, sources));
    sources->ItemAt(0)->SetMarked(true);
    window->Show();
    BPrivate::Headless::WaitForUpdate(window->ServerToken());
    return {window, sources, popUp};
}

void Close(const Menus& menus) {
    delete menus.popUp;
    menus.window->Lock();
    menus.window->Quit();
}

void SourceMenusBuilt(benchmark::State& state) {
    BPrivate::UseHeadlessDisplay();
    const std::vector<std::string> names = SourceNames(int(state.range(0)));
    for (auto _ : state) {
        Menus menus = Build(names);
        state.PauseTiming();
        Close(menus);
        state.ResumeTiming();
    }
}
BENCHMARK(SourceMenusBuilt)
    ->Unit(benchmark::kMillisecond)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(50000);

void SourceMenusShown(benchmark::State& state) {
    BPrivate::UseHeadlessDisplay();
    const std::vector<std::string> names = SourceNames(int(state.range(0)));
    for (auto _ : state) {
        Menus menus = Build(names);
        float width;
        float height;
        menus.window->Lock();
        menus.sources->GetPreferredSize(&width, &height);
        menus.window->Unlock();
        menus.popUp->GetPreferredSize(&width, &height);
        benchmark::DoNotOptimize(height);
        state.PauseTiming();
        Close(menus);
        state.ResumeTiming();
    }
}
BENCHMARK(SourceMenusShown)
    ->Unit(benchmark::kMillisecond)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(50000);

// The window that the menu opened in at the screen point, once it holds the grab.
uint32 MenuWindowAt(BPoint where, uint32 except) {
    for (;;) {
        const uint32 token = BPrivate::Headless::WindowAt(where);
        if (token != 0 && token != except && BPrivate::Headless::IsGrabbingMouse(token))
            return token;
        snooze(100);
    }
}

void PopUpOpened(benchmark::State& state) {
    BPrivate::UseHeadlessDisplay();
    const std::vector<std::string> names = SourceNames(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Menus menus = Build(names);
        float width;
        float height;
        menus.popUp->GetPreferredSize(&width, &height);
        state.ResumeTiming();
        std::thread go([&menus] { menus.popUp->Go(BPoint(600, 20)); });
        const uint32 menu = MenuWindowAt(BPoint(610, 30), menus.window->ServerToken());
        BPrivate::Headless::WaitForUpdate(menu);
        state.PauseTiming();
        BPrivate::Headless::TypeKey(menu, "\x1b");
        go.join();
        Close(menus);
        state.ResumeTiming();
    }
}
BENCHMARK(PopUpOpened)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(50000);

} // namespace

BENCHMARK_MAIN();
