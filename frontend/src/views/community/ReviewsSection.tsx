import type { FormEvent } from 'react';
import type { Review } from '../../bridge/generated/records';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Panel } from '../../components/Panel';
import { useConfirm } from '../../components/useConfirm';
import { formatDateTime } from '../../format/dates';
import {
  filledStars,
  ratingChoices,
  ratingStars,
  reviewFormReady,
  reviewSummaryNote,
} from './reviewForm';
import { useReviews, type Reviews } from './useReviews';

const shownReviews = 8;

/** The customers' reviews of the platform and the user's own one. */
export function ReviewsSection() {
  const reviews = useReviews();
  const [confirm, confirmDialog] = useConfirm();
  return (
    <Panel
      eyebrow="KUNDENBEWERTUNGEN"
      heading="Erfahrungen mit Halvenkor"
      actions={<span className="reviews-note">{reviewSummaryNote(reviews.summary)}</span>}
      className="reviews-panel"
      testId="reviews"
    >
      {reviews.error && <ErrorBar text={reviews.error} />}
      <div className="reviews-layout">
        <ReviewList reviews={reviews} />
        <aside className="own-review" aria-label="Deine Bewertung">
          {reviews.own ? (
            <OwnReview
              review={reviews.own}
              busy={reviews.busy}
              onDelete={() =>
                reviews.deleteOwn(() =>
                  confirm('Eigene Halvenkor-Bewertung wirklich löschen?', {
                    confirmLabel: 'Bewertung löschen',
                  }),
                )
              }
            />
          ) : (
            <ReviewFormPanel reviews={reviews} />
          )}
        </aside>
      </div>
      {confirmDialog}
    </Panel>
  );
}

function ReviewList({ reviews }: { reviews: Reviews }) {
  if (reviews.loading) {
    return (
      <p className="reviews-empty" role="status">
        Bewertungen werden geladen …
      </p>
    );
  }
  if (reviews.reviews.length === 0) {
    return <p className="reviews-empty">Noch keine veröffentlichten Bewertungen</p>;
  }
  return (
    <ul className="review-list">
      {reviews.reviews.slice(0, shownReviews).map((review) => (
        <li key={review.id} className="review" data-testid="review">
          <div className="review-head">
            <strong>{review.author_name}</strong>
            {review.verified_customer && <span className="badge">VERIFIZIERTER KUNDE</span>}
            <span className="review-stars" role="img" aria-label={`${review.rating} von 5 Sternen`}>
              {ratingStars(review.rating)}
            </span>
          </div>
          <h3>{review.title}</h3>
          <p className="selectable">{review.body}</p>
          <span className="review-date">
            {formatDateTime(review.published_at || review.created_at)}
          </span>
        </li>
      ))}
    </ul>
  );
}

interface OwnReviewProps {
  review: Review;
  busy: boolean;
  onDelete: () => void;
}

function OwnReview({ review, busy, onDelete }: OwnReviewProps) {
  return (
    <div className="own-review-body" data-testid="own-review">
      <Eyebrow>DEINE BEWERTUNG</Eyebrow>
      <h3>{review.title}</h3>
      <span className="review-stars" role="img" aria-label={`${review.rating} von 5 Sternen`}>
        {filledStars(review.rating)}
      </span>
      <p className="selectable">{review.body}</p>
      <p className="own-review-status">
        Status: {review.status || 'eingereicht'}
        {review.moderation_note && ` · ${review.moderation_note}`}
      </p>
      <button type="button" className="btn btn-danger btn-small" disabled={busy} onClick={onDelete}>
        Bewertung löschen
      </button>
    </div>
  );
}

function ReviewFormPanel({ reviews }: { reviews: Reviews }) {
  const { form, setForm, busy } = reviews;
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void reviews.submit();
  };
  return (
    <form className="own-review-body review-form" onSubmit={onSubmit}>
      <Eyebrow>DEINE BEWERTUNG</Eyebrow>
      <h3>Halvenkor bewerten</h3>
      <label className="review-field">
        <span>Anzeigename</span>
        <input
          className="text-field"
          value={form.author}
          placeholder="Dein Anzeigename"
          onChange={(event) => setForm({ author: event.target.value })}
        />
      </label>
      <label className="review-field">
        <span>Bewertung</span>
        <select
          className="text-field"
          value={form.rating}
          onChange={(event) => setForm({ rating: Number(event.target.value) })}
        >
          {ratingChoices.map((rating) => (
            <option key={rating} value={rating}>
              {rating} Sterne
            </option>
          ))}
        </select>
      </label>
      <label className="review-field">
        <span>Titel</span>
        <input
          className="text-field"
          value={form.title}
          placeholder="Kurzer Titel"
          onChange={(event) => setForm({ title: event.target.value })}
        />
      </label>
      <label className="review-field">
        <span>Bewertung</span>
        <textarea
          className="text-field review-text"
          value={form.body}
          rows={4}
          placeholder="Wie ist deine Erfahrung mit Halvenkor?"
          onChange={(event) => setForm({ body: event.target.value })}
        />
      </label>
      <p className="review-form-note">
        Die Veröffentlichung erfolgt nach der serverseitigen Moderation. Ob du als verifizierter
        Kunde giltst, bestimmt ausschließlich Halvenkor.
      </p>
      <button
        type="submit"
        className="btn btn-primary"
        disabled={busy || !reviewFormReady(form)}
        aria-busy={busy || undefined}
      >
        {busy ? 'Wird gesendet …' : 'Bewertung einreichen'}
      </button>
    </form>
  );
}
