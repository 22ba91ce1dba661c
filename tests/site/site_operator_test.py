"""The operator's commands against a running site on one store, SQLite or
PostgreSQL: a backup taken while registrations pour in holds every registration
acknowledged before it began and restores to a working store; removing an entry
and barring an installation from the command line while the site serves, each
logged; and on PostgreSQL, the password found by libpq's own means, never taken
from the address.

    site_operator_test.py sqlite|postgresql RODEO_SITE MAKE_SUBMISSION
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sitefixture import (PG_BIN, WEDNESDAY_NOON_JST, Postgres, SiteServer, as_postgres_user,  # noqa: E402
                         free_port, make_submission, wait_until)

STORE, SITE, MAKE = sys.argv[1], sys.argv[2], sys.argv[3]
STAMP1 = 1765000000
postgres = None


def submission(ms, installation):
    return make_submission(MAKE, ms, installation, STAMP1)


def operator(*args, env=None, check=True):
    """Runs a subcommand of rodeo-site; returns (exit status, stdout, stderr)."""
    r = subprocess.run([SITE] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                       env=env, timeout=120)
    if check and r.returncode != 0:
        raise AssertionError("rodeo-site %s failed: %s" % (args[0], r.stderr))
    return r.returncode, r.stdout, r.stderr


def recent_stamps(db):
    """The installations (first stamp word) with an all-time entry in a store."""
    _, out, _ = operator("recent", "--db", db, "--limit", "1000000")
    return {int(line.split("\t")[2].split(":")[0]) for line in out.splitlines()[1:]}


class OperatorTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="rodeo-site-operator-")
        self.db = postgres.new_database() if STORE == "postgresql" else "sqlite:" + os.path.join(self.tmp, "site.db")
        self.site = SiteServer(SITE, self.db, "--registrations-per-minute", "1000000",
                               "--pretend-time", str(WEDNESDAY_NOON_JST)).start()

    def tearDown(self):
        errors = self.site.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)
        self.assertEqual(errors, "", "the server reported errors")

    def ranking(self, site=None):
        status, _, body = (site or self.site).get("/api/ranking?period=all")
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def restore(self, backup):
        """A store made from the backup; its address."""
        if STORE == "sqlite":
            return "sqlite:" + backup
        url = postgres.new_database()
        subprocess.run(["pg_restore", "--no-owner", "--exit-on-error", "--dbname", url, backup], check=True,
                       timeout=120)
        return url

    def test_backup_while_registrations_pour_in(self):
        acknowledged = []  # installations, in the order the site confirmed them
        failures = []
        stop = threading.Event()
        lock = threading.Lock()

        def register(first):
            i = first
            while not stop.is_set():
                status = self.site.register(submission(10000 + i, i), "b%d" % i)[0]
                with lock:
                    (acknowledged if status == 303 else failures).append(i if status == 303 else status)
                i += 4

        clients = [threading.Thread(target=register, args=(k,)) for k in range(4)]
        for c in clients:
            c.start()
        try:
            self.assertTrue(wait_until(lambda: len(acknowledged) >= 40, 60), "registrations are confirmed")
            with lock:
                before = set(acknowledged)
            backup = os.path.join(self.tmp, "backup")
            operator("backup", "--db", self.db, "--to", backup)
            with lock:
                during = len(acknowledged) - len(before)
            self.assertTrue(wait_until(lambda: len(acknowledged) >= len(before) + during + 20, 60),
                            "registrations go on after the backup")
        finally:
            stop.set()
            for c in clients:
                c.join()
        self.assertEqual(failures, [])
        self.assertFalse(os.path.exists(backup + ".partial"))

        restored = self.restore(backup)
        stamps = recent_stamps(restored)
        self.assertEqual(before - stamps, set(), "acknowledged before the backup began, missing from it")
        self.assertTrue(stamps <= set(acknowledged) | set(range(len(acknowledged) + 8)))
        print("backup (%s): %d acknowledged before, %d in the copy, %d acknowledged in all"
              % (STORE, len(before), len(stamps), len(acknowledged)))
        # The copy is a working store whose kept counts agree with its entries.
        copy = SiteServer(SITE, restored, "--pretend-time", str(WEDNESDAY_NOON_JST)).start()
        try:
            data = self.ranking(copy)
            self.assertEqual(data["total"], len(stamps))
            self.assertEqual(data["entries"][0]["scoreMs"], 10000 + max(stamps))
        finally:
            self.assertEqual(copy.stop(), "")

    def test_remove_and_bar_while_the_site_serves(self):
        for i in range(3):
            self.assertEqual(self.site.register(submission(5000 + i, 100 + i), "p%d" % i)[0], 303)
        recent = operator("recent", "--db", self.db)[1].splitlines()
        self.assertIn("player", recent[0])
        self.assertEqual([line.split("\t")[4] for line in recent[1:]], ["p2", "p1", "p0"])
        victim = int(recent[2].split("\t")[1])  # p1

        _, _, log = operator("remove", "--db", self.db, "--player", str(victim), "--reason", "rude name")
        self.assertIn("remove", log)
        self.assertIn("rude name", log)
        for period in ("all", "week", "today"):
            data = json.loads(self.site.get("/api/ranking?period=" + period)[2])
            self.assertEqual([e["name"] for e in data["entries"]], ["p2", "p0"], period)
        self.assertEqual(operator("remove", "--db", self.db, "--player", str(victim), check=False)[0], 1)

        # Barred by its player id: its next submission is refused, others are not.
        barred = int(recent[1].split("\t")[1])  # p2
        _, _, log = operator("bar", "--db", self.db, "--player", str(barred), "--reason", "forged")
        self.assertIn("bar", log)
        status, _, body = self.site.register(submission(9000, 102), "again")
        self.assertEqual(status, 403, body)
        self.assertIn("登録できません", body)
        self.assertEqual(self.site.register(submission(9000, 100), "p0")[0], 303)
        self.assertEqual(self.ranking()["entries"][0]["scoreMs"], 9000)
        self.assertEqual(self.ranking()["entries"][1]["scoreMs"], 5002, "the barred entry was not raised")

        operator("unbar", "--db", self.db, "--stamp", "102:%d" % STAMP1, "--reason", "appeal")
        self.assertEqual(self.site.register(submission(9500, 102), "again")[0], 303)
        log = operator("moderation-log", "--db", self.db)[1].splitlines()
        self.assertEqual([line.split("\t")[1] for line in log], ["unbar", "bar", "remove"])

        self.assertEqual(operator("bar", "--db", self.db, "--stamp", "oops", check=False)[0], 2)


class PasswordTest(unittest.TestCase):
    """A server that asks for passwords on TCP; rodeo-site must find it as libpq does."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="rodeo-site-pgpass-")
        if os.geteuid() == 0:
            shutil.chown(cls.dir, "postgres", "postgres")
        pwfile = os.path.join(cls.dir, "pw")
        with open(pwfile, "w") as f:
            f.write("s3cret-Pass\n")
        if os.geteuid() == 0:
            shutil.chown(pwfile, "postgres", "postgres")
        cls.data = os.path.join(cls.dir, "data")
        cls.port = free_port()
        as_postgres_user([PG_BIN + "/initdb", "-D", cls.data, "--auth-local=trust", "--auth-host=scram-sha-256",
                          "--pwfile", pwfile, "-U", "postgres", "-E", "UTF8", "--no-sync"])
        as_postgres_user([PG_BIN + "/pg_ctl", "-D", cls.data, "-l", os.path.join(cls.dir, "log"), "-w", "-o",
                          "-k %s -p %d -c listen_addresses=127.0.0.1" % (cls.dir, cls.port), "start"])
        as_postgres_user(["psql", "-h", cls.dir, "-p", str(cls.port), "-U", "postgres", "-q",
                          "-c", "CREATE DATABASE rodeo"])
        cls.url = "postgresql://postgres@127.0.0.1:%d/rodeo" % cls.port

    @classmethod
    def tearDownClass(cls):
        try:
            as_postgres_user([PG_BIN + "/pg_ctl", "-D", cls.data, "-m", "immediate", "stop"])
        finally:
            shutil.rmtree(cls.dir, ignore_errors=True)

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items() if not k.startswith("PG")}
        env["HOME"] = self.dir  # no ~/.pgpass of the machine's
        env.update(extra)
        return env

    def private_file(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o600)
        return path

    def test_libpq_finds_the_password(self):
        status, _, err = operator("recent", "--db", self.url, env=self.env(), check=False)
        self.assertEqual(status, 1)
        self.assertIn("password", err)

        passfile = self.private_file("pgpass", "127.0.0.1:%d:rodeo:postgres:s3cret-Pass\n" % self.port)
        service = self.private_file("services", "[rodeo]\nhost=127.0.0.1\nport=%d\ndbname=rodeo\nuser=postgres\n"
                                    "password=s3cret-Pass\n" % self.port)
        for how, url, env in [("PGPASSFILE", self.url, self.env(PGPASSFILE=passfile)),
                              ("PGPASSWORD", self.url, self.env(PGPASSWORD="s3cret-Pass")),
                              ("service file", "postgresql://?service=rodeo", self.env(PGSERVICEFILE=service))]:
            with self.subTest(how):
                self.assertEqual(operator("recent", "--db", url, env=env, check=False)[0], 0)
        # The site itself, started the same way, serves.
        site = SiteServer(SITE, self.url)
        saved = dict(os.environ)
        os.environ["PGPASSFILE"] = passfile
        try:
            site.start()
            self.assertEqual(site.get("/api/ranking")[0], 200)
        finally:
            os.environ.clear()
            os.environ.update(saved)
            self.assertEqual(site.stop(), "")

    def test_password_in_the_address_is_refused(self):
        url = "postgresql://postgres:s3cret-Pass@127.0.0.1:%d/rodeo" % self.port
        for args in (["recent", "--db", url], ["backup", "--db", url, "--to", os.path.join(self.dir, "b")],
                     ["--listen", "127.0.0.1:0", "--db", url]):
            with self.subTest(args[0]):
                status, out, err = operator(*args, env=self.env(), check=False)
                self.assertEqual(status, 1)
                self.assertIn("PGPASSFILE", err)
                self.assertNotIn("s3cret", err + out)


def main():
    global postgres
    if STORE == "postgresql":
        postgres = Postgres().start()
    try:
        tests = unittest.defaultTestLoader.loadTestsFromTestCase(OperatorTest)
        if STORE == "postgresql":
            tests.addTests(unittest.defaultTestLoader.loadTestsFromTestCase(PasswordTest))
        ok = unittest.TextTestRunner(verbosity=2).run(tests).wasSuccessful()
    finally:
        if postgres:
            postgres.stop()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
