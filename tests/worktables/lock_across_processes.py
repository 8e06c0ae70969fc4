"""Two exclusive opens of one table collide across processes; two shared opens do not;
a shared open keeps an exclusive one out; a closed table can be opened again. A table
another program holds with a lock of its own kind (flock, or fcntl's process locks) is
respected in the same way."""
import fcntl
import os
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = []
with tempfile.TemporaryDirectory() as folder:
    subprocess.run([tool, "write-sample", folder], check=True)

    def attempt(mode):
        return subprocess.run([tool, "try", folder, "muestra", mode],
                              capture_output=True).returncode

    cases = [("exclusive", "exclusive", 3), ("exclusive", "shared", 3),
             ("shared", "exclusive", 3), ("shared", "shared", 0)]
    for held, tried, wanted in cases:
        holder = subprocess.Popen([tool, "hold", folder, "MUESTRA", held],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if holder.stdout.readline().strip() != "open":
            failures.append(f"{held}: the holder did not open")
        got = attempt(tried)
        if got != wanted:
            failures.append(f"{tried} while {held} is held: exit {got}, wanted {wanted}")
        holder.communicate("\n", timeout=30)
        if attempt("exclusive") != 0:
            failures.append(f"after {held} was released: exclusive refused")
    # Another program's locks on the table's file, as it would take them itself.
    foreign = [("flock exclusive", fcntl.flock, fcntl.LOCK_EX, "exclusive", 3),
               ("flock exclusive", fcntl.flock, fcntl.LOCK_EX, "shared", 3),
               ("flock shared", fcntl.flock, fcntl.LOCK_SH, "exclusive", 3),
               ("flock shared", fcntl.flock, fcntl.LOCK_SH, "shared", 0),
               ("fcntl exclusive", fcntl.lockf, fcntl.LOCK_EX, "exclusive", 3),
               ("fcntl shared", fcntl.lockf, fcntl.LOCK_SH, "exclusive", 3)]
    table = os.path.join(folder, "MUESTRA.DBF")
    for held, lock, kind, tried, wanted in foreign:
        with open(table, "r+b") as other:
            lock(other.fileno(), kind)
            got = attempt(tried)
            if got != wanted:
                failures.append(f"{tried} while another program holds it ({held}): "
                                f"exit {got}, wanted {wanted}")
        if attempt("exclusive") != 0:
            failures.append(f"after another program's {held} was released: exclusive refused")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("sharing across processes as expected")
