#pragma once

#include "genetics/Genome.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace worldtest
{

// Every entity the tree visits, one line each, every double written exactly and a swimmer's genome as a hash of its
// document.
inline std::string Snapshot(Universe const& universe)
{
    std::string text = fmt::format("tick {}\n", universe.tickCount_);
    auto out = std::back_inserter(text);
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            fmt::format_to(out, "{} {:a} {:a} {:a} {:a} {:a} {:a} {}", entity->GetName(), entity->transform_.x,
                           entity->transform_.y, entity->transform_.rotation, entity->energy_, entity->velocity_,
                           entity->radius_, entity->age_);
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
            {
                fmt::format_to(out, " {:a} {} {} {:x}", swimmer->health_, swimmer->generation_, swimmer->eggsLaid_,
                               std::hash<std::string>{}(Genome::Serialise(swimmer->genome_).dump()));
            }
            text += '\n';
        });
    return text;
}

// Runs work in a child process and answers what it returned. Every child starts from this process's exact state,
// the random source's distribution objects included (a normal distribution keeps half of its last pair), which
// reseeding the engine alone would not restore.
inline std::string InChild(std::function<std::string()> const& work)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0)
    {
        close(fds[0]);
        std::string const result = work();
        for (size_t written = 0; written < result.size();)
        {
            ssize_t const n = write(fds[1], result.data() + written, result.size() - written);
            if (n <= 0)
            {
                _exit(2);
            }
            written += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    {
        result.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return result;
}

} // namespace worldtest
