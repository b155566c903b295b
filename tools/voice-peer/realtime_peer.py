#!/usr/bin/python3
"""A stand-in for the realtime speech service on loopback, for tests and the sample backend.

It answers SDP offers posted to /v1/realtime with an aiortc peer connection that plays a
440 Hz tone, measures the audio it receives, and speaks the realtime event protocol on the
"oai-events" data channel: when the client asks for a response it sends a scripted turn
(session, transcript, audio buffer start and stop, usage) and, in an onboarding call, one
tool call whose output it records.

The scenario comes from the answer address's query ("scenario=..."):
  normal         answer and talk
  sdp429         answer 429        sdp503   answer 503        empty200  answer 200, no body
  nochannel      answer with the data channel rejected, so it never opens
  drop           close the connection two seconds after the first audio
  interview      (onboarding) after the first turn: the user names companies, the agent
                 fills fields, speaks the closing recap and completes the onboarding
  answer         (onboarding) the same answer and filled fields, then the call stays live
                 until the user ends it
GET /stats reports what the peer heard; POST /reset starts its measurement of received
audio again. It prints "READY <port>" once it listens.
"""
import argparse
import asyncio
import fractions
import json
import math
import os
import re
import sys

import numpy
from aiohttp import web
from aiortc import MediaStreamTrack, RTCPeerConnection, RTCSessionDescription
from av import AudioFrame

SAMPLE_RATE = 48000
FRAME_SAMPLES = 960  # 20 ms

stats = {"offers": 0, "receivedRms": 0.0, "receivedFrames": 0, "clientEvents": [], "channelOpened": False}
peers = set()


class ToneTrack(MediaStreamTrack):
    kind = "audio"

    def __init__(self, frequency=440.0, level=0.3):
        super().__init__()
        self._frequency = frequency
        self._level = level
        self._pts = 0
        self._start = None

    async def recv(self):
        loop = asyncio.get_event_loop()
        if self._start is None:
            self._start = loop.time()
        target = self._start + self._pts / SAMPLE_RATE
        delay = target - loop.time()
        if delay > 0:
            await asyncio.sleep(delay)
        t = (numpy.arange(FRAME_SAMPLES) + self._pts) / SAMPLE_RATE
        samples = (numpy.sin(2 * math.pi * self._frequency * t) * self._level * 32767).astype(numpy.int16)
        frame = AudioFrame.from_ndarray(samples.reshape(1, -1), format="s16", layout="mono")
        frame.sample_rate = SAMPLE_RATE
        frame.pts = self._pts
        frame.time_base = fractions.Fraction(1, SAMPLE_RATE)
        self._pts += FRAME_SAMPLES
        return frame


energy = {"sum": 0.0, "frames": 0}


async def measure(track):
    while True:
        try:
            frame = await track.recv()
        except Exception:
            return
        data = frame.to_ndarray().astype(numpy.float64) / 32768.0
        energy["sum"] += float(numpy.mean(data * data))
        energy["frames"] += 1
        stats["receivedFrames"] = energy["frames"]
        stats["receivedRms"] = math.sqrt(energy["sum"] / energy["frames"])


def scripted_turn(onboarding):
    events = [
        {"type": "session.created", "session": {"id": "sess_loopback"}},
        {"type": "response.created"},
        {"type": "output_audio_buffer.started"},
        {"type": "response.output_audio_transcript.done", "transcript": "Hello from the loopback peer."},
    ]
    if onboarding:
        events.append({"type": "response.function_call_arguments.done", "name": "set_topic",
                       "call_id": "tool_1", "arguments": json.dumps({"name": "Loopback"})})
    events += [
        {"type": "response.done", "response": {"status": "completed",
                                                "usage": {"input_audio_tokens": 11, "output_audio_tokens": 22}}},
        {"type": "output_audio_buffer.stopped"},
    ]
    return events


async def offer(request):
    scenario = request.query.get("scenario", "normal")
    stats["offers"] += 1
    stats["authorization"] = request.headers.get("Authorization", "")
    stats["contentType"] = request.headers.get("Content-Type", "")
    if scenario == "sdp429":
        return web.Response(status=429, text="slow down")
    if scenario == "sdp503":
        return web.Response(status=503, text="busy")
    if scenario == "empty200":
        return web.Response(status=200, body=b"")
    sdp = await request.text()
    pc = RTCPeerConnection()
    peers.add(pc)
    pc.addTrack(ToneTrack())

    @pc.on("track")
    def on_track(track):
        if track.kind == "audio":
            asyncio.ensure_future(measure(track))

    @pc.on("datachannel")
    def on_datachannel(channel):
        stats["channelOpened"] = True

        @channel.on("message")
        def on_message(message):
            if not isinstance(message, str):
                return
            event = json.loads(message)
            stats["clientEvents"].append(event)
            if event.get("type") == "response.create" and len(
                    [e for e in stats["clientEvents"] if e.get("type") == "response.create"]) == 1:
                asyncio.ensure_future(talk(channel, pc, scenario, request.query.get("mode") == "onboarding"))

    await pc.setRemoteDescription(RTCSessionDescription(sdp=sdp, type="offer"))
    answer = await pc.createAnswer()
    await pc.setLocalDescription(answer)
    text = pc.localDescription.sdp
    if scenario == "nochannel":
        text = re.sub(r"m=application \d+", "m=application 0", text)
    return web.Response(status=201, text=text, content_type="application/sdp")


def interview_turns(completes=True):
    fields = {"roles": ["data"], "location": "us", "sponsorship": False, "comp_floor": 120000,
              "dream_companies": ["Acme Robotics"]}
    recap = ("Companies: Stripe, PayPal and Acme Robotics. Pellora will save the call summary "
             "and use it to find new jobs. Talk soon!")
    return [
        {"type": "conversation.item.input_audio_transcription.completed",
         "transcript": "My dream companies are Stripe and PayPal."},
        {"type": "response.created"},
        {"type": "response.function_call_arguments.done", "name": "fill_fields", "call_id": "tool_fill",
         "arguments": json.dumps(fields)},
        {"type": "response.done", "response": {"status": "completed"}},
    ] + ([] if not completes else [
        {"type": "response.created"},
        {"type": "output_audio_buffer.started"},
        {"type": "response.output_audio_transcript.done", "transcript": recap},
        {"type": "response.function_call_arguments.done", "name": "complete_onboarding", "call_id": "tool_done",
         "arguments": json.dumps({"summary": "A data candidate who loves fintech."})},
        {"type": "response.done", "response": {"status": "completed"}},
        {"type": "output_audio_buffer.stopped"},
    ])


async def talk(channel, pc, scenario, onboarding):
    events = scripted_turn(onboarding)
    if onboarding and scenario in ("interview", "answer"):
        events += interview_turns(completes=scenario == "interview")
    for event in events:
        channel.send(json.dumps(event))
        await asyncio.sleep(0.05)
    if scenario == "drop":
        await asyncio.sleep(2)
        await pc.close()


async def report(request):
    return web.json_response(stats)


async def reset_energy(request):
    """Starts the measurement of received audio again (the echo measurement's windows)."""
    energy["sum"] = 0.0
    energy["frames"] = 0
    stats["receivedRms"] = 0.0
    stats["receivedFrames"] = 0
    return web.json_response({"ok": True})


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    app = web.Application()
    app.router.add_post("/v1/realtime", offer)
    app.router.add_get("/stats", report)
    app.router.add_post("/reset", reset_energy)
    runner = web.AppRunner(app)
    await runner.setup()
    site = web.TCPSite(runner, "127.0.0.1", args.port)
    await site.start()
    port = site._server.sockets[0].getsockname()[1]
    print(f"READY {port}", flush=True)
    # Ends with the process that started it, even when that one was killed.
    parent = os.getppid()
    while os.getppid() == parent:
        await asyncio.sleep(1)


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
